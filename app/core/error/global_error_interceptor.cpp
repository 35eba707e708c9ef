/*
 * Turns caught failures into upload records and ring entries, and damps repeats of the same
 * failure. General errors and toolkit errors take the same path: build a key from source and text,
 * ask shouldLogError, count with updateErrorStats, await the upload queue, then write to the ring.
 * Toolkit errors arrive through the process-wide hook, which exists only after initialize has
 * succeeded and is removed by the destructor.
 */
#include "core/error/global_error_interceptor.h"

#include "core/async/attempt.h"
#include "core/error/error_log_upload_service.h"
#include "core/utils/logger_config.h"

#include "porlu/api/json.h"

#include <QCryptographicHash>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace porlu::core {

using api::Json;

// Rethrows the pointer to learn what it holds, so error must not be null. typeid on the caught
// reference yields the dynamic type, not std::exception.
ErrorDescription ErrorDescription::of(std::exception_ptr error)
{
    const auto demangled = [](const char *name) {
        int status = 0;
        // __cxa_demangle allocates with malloc, hence std::free as the deleter. If it fails, the
        // raw name is used: "St13runtime_error" normally becomes "std::runtime_error".
        std::unique_ptr<char, void (*)(void *)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
        return QString::fromUtf8(status == 0 && out ? out.get() : name);
    };
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return {logTextOf(e), demangled(typeid(e).name())};
    } catch (...) {
        return {QStringLiteral("unknown error"), QStringLiteral("unknown")};
    }
}

GlobalErrorInterceptor::GlobalErrorInterceptor(ErrorLogUploadService &upload, PwaLogUploadService &ring)
    : m_log(LoggerConfig::getLogger(QStringLiteral("GlobalErrorInterceptor")))
    , m_upload(upload)
    , m_ring(ring)
{}

GlobalErrorInterceptor::~GlobalErrorInterceptor()
{
    // The handler refers to this instance.
    if (m_hookInstalled)
        setToolkitErrorHandler({});
}

QString GlobalErrorInterceptor::errorKey(const QString &source, const QString &text)
{
    // 16 of the 40 hex digits keep the map keys short whatever the length of the text. Texts that
    // differ in one character, such as a number, count as different errors.
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return source + u'_' + QString::fromLatin1(hash);
}

// Each key gets three passes, then silence until more than 300 s after the last pass. With passes
// at 0, 10 and 20 s the count stands at 3, so further calls are refused up to 320 s; at 321 s the
// count returns to 0 and a new round begins. Call updateErrorStats only after a true result:
// stamping refused occurrences too would keep a steadily repeating error silent.
bool GlobalErrorInterceptor::shouldLogError(const QString &key)
{
    const QDateTime current = now();
    const auto last = m_lastErrorTimes.constFind(key);
    if (last == m_lastErrorTimes.constEnd() || last->secsTo(current) > 300) {
        m_errorCounts[key] = 0;
        return true;
    }
    return m_errorCounts.value(key, 0) <= 2;
}

void GlobalErrorInterceptor::updateErrorStats(const QString &key)
{
    m_errorCounts[key] = m_errorCounts.value(key, 0) + 1;
    m_lastErrorTimes[key] = now();
}

QCoro::Task<> GlobalErrorInterceptor::initialize()
{
    if (m_initialized)
        co_return;
    try {
        m_log.info(u"🚀 初始化全局錯誤攔截器"_qs);
        // Awaited before the hook goes in, so that no toolkit error reaches the upload service
        // ahead of its own start. If this throws, both flags stay false, the failure is only
        // logged, and a later call can try again.
        co_await m_upload.initialize();
        setToolkitErrorHandler([this](const ToolkitErrorReport &report) { onToolkitError(report); });
        m_hookInstalled = true;
        m_initialized = true;
        m_log.info(u"✅ 全局錯誤攔截器初始化完成"_qs);
    } catch (const std::exception &e) {
        m_log.severe(u"❌ 全局錯誤攔截器初始化失敗: "_qs + logTextOf(e));
    }
}

QCoro::Task<> GlobalErrorInterceptor::handleGeneralError(ErrorDescription error, QString stackTrace)
{
    const QString key = errorKey(u"Zone"_qs, error.text.rawLogText());
    if (!shouldLogError(key))
        co_return;
    // Counted before the wait, so a burst arriving meanwhile is judged against this one.
    updateErrorStats(key);
    // Named before the co_await: this compiler destroys a conditional's temporary inside a co_await twice.
    std::optional<QString> trace = stackTrace.isEmpty() ? std::nullopt : std::optional<QString>(stackTrace);
    // attempt turns a throw into a value, so a failing queue is logged here and doesn't reach the
    // caller. The ring entry below is written only after the record was queued.
    const auto added = co_await attempt(m_upload.addError(
        std::nullopt, error.typeName, u"一般錯誤: "_qs + error.text.rawLogText(), u"Zone"_qs, std::move(trace)));
    if (!added) {
        m_log.severe(u"❌ 處理一般錯誤失敗: "_qs + added.describeForLog());
        co_return;
    }
    m_ring.addLog(u"GeneralError: "_qs + error.text.rawLogText(), u"ERROR"_qs, u"Zone"_qs, stackTrace);
}

void GlobalErrorInterceptor::onToolkitError(const ToolkitErrorReport &report)
{
    m_log.severe(QStringLiteral("🎨 Tovin錯誤: ") + report.exception);
    // A QCoro task starts at once and runs on when its Task object is destroyed. The coroutine
    // therefore takes the report by value, since the caller's reference may be gone by the time it
    // resumes.
    auto task = uploadToolkitError(report); // never fails; not awaited
    Q_UNUSED(task);
    if (m_presenter)
        m_presenter(report);
    else
        presentToolkitError(report);
}

QCoro::Task<> GlobalErrorInterceptor::uploadToolkitError(ToolkitErrorReport report)
{
    // A missing library becomes the text "null", which also serves as the key's source, so such
    // reports share the prefix "null_". Missing information, by contrast, is sent as a real JSON
    // null.
    const QString library = report.library.value_or(u"null"_qs);
    const QString key = errorKey(library, report.exception);
    if (!shouldLogError(key))
        co_return;
    updateErrorStats(key);
    Json context = Json::object();
    context["library"] = library.toStdString();
    context["context"] = report.context.value_or(u"null"_qs).toStdString();
    context["informationCollector"] = report.information ? Json(report.information->toStdString()) : Json(nullptr);
    const auto added = co_await attempt(
        m_upload.addError(context, u"TovinError"_qs, u"Tovin錯誤: "_qs + report.exception, u"Tovin"_qs, report.stack));
    if (!added) {
        m_log.severe(u"❌ 上傳Tovin錯誤失敗: "_qs + added.describeForLog());
        co_return;
    }
    m_ring.addLog(u"TovinError: "_qs + report.exception, u"ERROR"_qs, u"Tovin"_qs, report.stack.value_or(QString()));
}

// Awaits nothing, so the line is written before the call returns; neither the upload queue nor the
// ring is involved.
QCoro::Task<> ErrorHandler::handleError(QString error, QString stackTrace)
{
    LoggerConfig::getLogger(u"ErrorHandler"_qs).severe(u"Caught error in zone: "_qs + error + u"\n"_qs + stackTrace);
    co_return;
}

} // namespace porlu::core
