#include "features/admin/operations/file_management_state.h"

#include "core/async/attempt.h"
#include "core/services/file_upload_service.h"
#include "core/services/jwt_token_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/file_management_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QLoggingCategory>
#include <QPointer>

namespace porlu::features::admin {

using api::FileRecord;
using namespace core;

namespace {

Q_LOGGING_CATEGORY(lcFileState, "FileManagementPage")

} // namespace

FileManagementState::FileManagementState(const api::FileManagementApi &files, UserPreferences &preferences,
                                         FileUploadService *uploads, KitClock *clock, QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_preferences(preferences)
    , m_uploads(uploads)
    , m_clock(clock)
    , m_load(nullptr, nullptr, QString())
{}

FileManagementState::~FileManagementState() = default;

bool FileManagementState::setFilter(const QString &key, const QVariant &value)
{
    const auto text = [&value]() -> std::optional<QString> {
        return value.isValid() && !value.toString().isEmpty() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    const auto number = [&value]() -> std::optional<qint64> {
        return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    };
    const auto date = [&value]() -> std::optional<QDate> {
        return value.isValid() && value.toDate().isValid() ? std::optional<QDate>(value.toDate()) : std::nullopt;
    };
    if (key == u"businessType"_qs)
        m_filters.businessType = text();
    else if (key == u"contentType"_qs)
        m_filters.contentType = text();
    else if (key == u"uploaderId"_qs)
        m_filters.uploaderId = number();
    else if (key == u"startDate"_qs)
        m_filters.startDate = date();
    else if (key == u"endDate"_qs)
        m_filters.endDate = date();
    else if (key == u"minFileSize"_qs)
        m_filters.minSizeKb = number();
    else if (key == u"maxFileSize"_qs)
        m_filters.maxSizeKb = number();
    else
        return false;
    return true;
}

std::optional<QString> FileManagementState::filterProblem() const
{
    const auto &l = l10n::catalogue();
    if (m_filters.startDate && m_filters.endDate && *m_filters.startDate > *m_filters.endDate)
        return l.adminFileStartDateAfterEndDate();
    if (m_filters.minSizeKb && m_filters.maxSizeKb && *m_filters.maxSizeKb < *m_filters.minSizeKb)
        return l.adminFileMinSizeGreaterThanMaxSize();
    return std::nullopt;
}

api::FileRecordSearchRequest FileManagementState::searchRequest() const
{
    api::FileRecordSearchRequest request;
    request.uploaderId = m_filters.uploaderId;
    request.businessType = m_filters.businessType;
    request.contentType = m_filters.contentType;
    // Local midnight of the picked day, written as it is held.
    if (m_filters.startDate)
        request.startTime = QDateTime(*m_filters.startDate, QTime(0, 0)).toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    if (m_filters.endDate)
        request.endTime = QDateTime(*m_filters.endDate, QTime(0, 0)).toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    if (m_filters.minSizeKb)
        request.minSize = *m_filters.minSizeKb * 1024;
    if (m_filters.maxSizeKb)
        request.maxSize = *m_filters.maxSizeKb * 1024;
    request.page = m_currentPage;
    request.size = m_pageSize;
    return request;
}

void FileManagementState::clearResults()
{
    m_records.clear();
    m_totalElements = 0;
    m_totalPages = 0;
    m_hasNext = false;
    m_hasPrevious = false;
}

void FileManagementState::setActionBusy(bool busy)
{
    m_actionBusy = busy;
    Q_EMIT changed();
}

QCoro::Task<bool> FileManagementState::checkToken()
{
    const std::optional<QString> token = co_await m_actions.guard(m_preferences.getToken());
    if (token && JwtTokenService::isTokenValid(*token))
        co_return true;
    tell(l10n::catalogue().authSessionExpiredMessage(), FileNoticeKind::error);
    co_return false;
}

QCoro::Task<> FileManagementState::load(bool resetPage, bool showLoading)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // A load dropped for this one leaves its loading state to it.
    const bool endsLoading = showLoading || m_listLoading;
    const Outcome<std::optional<QString>> token = co_await m_load.awaitQuietly(m_preferences.getToken());
    if (!token || !*token || !JwtTokenService::isTokenValid(**token)) {
        tell(l10n::catalogue().authSessionExpiredMessage(), FileNoticeKind::error);
        if (endsLoading && m_listLoading) {
            m_listLoading = false;
            Q_EMIT changed();
        }
        co_return;
    }
    if (showLoading) {
        m_listLoading = true;
        Q_EMIT changed();
    }
    if (resetPage)
        m_currentPage = 0;
    api::FileRecordSearchRequest request = searchRequest();
    const Outcome<std::optional<api::ApiResponsePageFileRecord>> reply =
        co_await m_load.awaitQuietly(m_files.searchFileRecords(std::move(request)));
    const auto &l = l10n::catalogue();
    if (!reply) {
        qCCritical(lcFileState).noquote() << "[FileManagement] Load data error:" << reply.describeForLog();
        tell(l.adminFileLoadFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())), FileNoticeKind::error);
        clearResults();
    } else if (!*reply) {
        qCWarning(lcFileState) << "[FileManagement] API response is null";
        tell(l.adminFileLoadNoResponse(), FileNoticeKind::error);
        clearResults();
    } else if ((*reply)->success != true || !(*reply)->data) {
        const QString message = (*reply)->message.value_or(u"Failed to load file records"_qs);
        qCWarning(lcFileState).noquote() << "[FileManagement] API returned error:" << message;
        tell(message.isEmpty() ? u"Failed to load file records"_qs : message, FileNoticeKind::error);
        clearResults();
    } else {
        const api::PageFileRecord &page = *(*reply)->data;
        m_records = page.content;
        m_totalElements = page.totalElements.value_or(0);
        m_totalPages = int(std::clamp<qint64>(page.totalPages.value_or(0), 0, INT_MAX));
        m_hasNext = !page.last.value_or(true);
        m_hasPrevious = !page.first.value_or(true);
    }
    if (endsLoading)
        m_listLoading = false;
    Q_EMIT changed();
}

void FileManagementState::launchLoad(bool resetPage, bool showLoading, const QString &context)
{
    m_load.launch(load(resetPage, showLoading), context);
}

QCoro::Task<> FileManagementState::reloadQuietly()
{
    QCoro::Task<> reload = load(false, false);
    co_await m_actions.guard(std::move(reload));
}

QCoro::Task<> FileManagementState::search()
{
    if (!co_await checkToken())
        co_return;
    if (const std::optional<QString> problem = filterProblem()) {
        tell(*problem, FileNoticeKind::error);
        co_return;
    }
    Q_EMIT searchStarting();
    launchLoad(true, true, u"FileManagementPage.search"_qs);
}

void FileManagementState::goToPage(int page)
{
    if (page < 0 || page >= m_totalPages)
        return;
    m_currentPage = page;
    launchLoad(false, true, u"FileManagementPage.page"_qs);
}

void FileManagementState::nextPage()
{
    if (!m_hasNext)
        return;
    ++m_currentPage;
    launchLoad(false, true, u"FileManagementPage.next"_qs);
}

void FileManagementState::previousPage()
{
    if (!m_hasPrevious)
        return;
    --m_currentPage;
    launchLoad(false, true, u"FileManagementPage.previous"_qs);
}

void FileManagementState::changePageSize(int size)
{
    m_pageSize = size;
    m_currentPage = 0;
    launchLoad(false, true, u"FileManagementPage.pageSize"_qs);
}

QCoro::Task<> FileManagementState::deleteRecord(QString objectName)
{
    const auto &l = l10n::catalogue();
    setActionBusy(true);
    const Outcome<std::optional<api::ApiResponseString>> done =
        co_await m_actions.guard(attempt(m_files.deleteFile(std::move(objectName))));
    if (!done) {
        // Also a name the endpoint refuses before sending anything: nothing changed, so nothing reloads.
        qCWarning(lcFileState).noquote() << "[FileManagement] Delete failed:" << done.describeForLog();
        tell(l.adminFileDeleteFailed(done.describe(l10n::catalogue().pleaseTryAgainLater())), FileNoticeKind::error);
        setActionBusy(false);
        co_return;
    }
    if (*done && (*done)->success == false) {
        const QString message = (*done)->message.value_or(QString());
        tell(l.adminFileDeleteFailed(message.isEmpty() ? u"success: false"_qs : message), FileNoticeKind::error);
    } else {
        tell(l.adminFileDeleted(), FileNoticeKind::success);
    }
    // Either way the list shows what the server now holds.
    co_await reloadQuietly();
    setActionBusy(false);
}

QCoro::Task<> FileManagementState::refreshUrl()
{
    const bool allowed = co_await checkToken();
    if (!allowed)
        co_return;
    setActionBusy(true);
    // Information: the server offers no refresh, the list is only read again.
    tell(l10n::catalogue().adminFileRefreshUrlUnavailable(), FileNoticeKind::info);
    co_await reloadQuietly();
    setActionBusy(false);
}

QCoro::Task<> FileManagementState::upload(FileUploadParams params, Completer<bool> done)
{
    // The dialog waits for this, whichever way the upload ends (the state going too).
    FileUploadFinish finish(done);
    if (!co_await checkToken())
        co_return;
    qCInfo(lcFileState).noquote() << "[FileManagement] Starting batch upload..." << params.files.size()
                                  << "files, business type" << params.businessType;
    const auto &l = l10n::catalogue();
    if (params.businessType.isEmpty()) {
        tell(l.adminFileBusinessTypeRequired(), FileNoticeKind::error);
        co_return;
    }
    if (!m_uploads) {
        tell(l.adminFileUploadError(u"no upload service"_qs), FileNoticeKind::error);
        co_return;
    }
    setActionBusy(true);
    QList<UploadSource> sources;
    for (const QString &path : std::as_const(params.files))
        sources.append(UploadSource::fromPath(path));
    BatchUploadOptions options{.description = params.description, .tags = params.tags, .isPublic = params.isPublic};
    std::optional<QString> businessId = params.businessId;
    QString businessType = params.businessType;
    const Outcome<BatchUploadResult> outcome = co_await m_actions.guard(
        attempt(m_uploads->uploadFiles(std::move(businessId), std::move(businessType), sources, std::move(options))));
    setActionBusy(false);
    if (!outcome) {
        qCCritical(lcFileState).noquote() << "[FileManagement] Upload error:" << outcome.describeForLog();
        tell(l.adminFileUploadError(outcome.describe(l10n::catalogue().pleaseTryAgainLater())), FileNoticeKind::error);
        co_return;
    }
    const BatchUploadResult &result = *outcome;
    for (qsizetype at = 0; at < result.results.size(); ++at) {
        const FileUploadResult &one = result.results[at];
        qCInfo(lcFileState).noquote() << "[FileManagement]" << params.files.value(at).section(u'/', -1)
                                      << (one.isSuccess ? u"uploaded"_qs : u"failed (%1)"_qs.arg(one.errorMessage));
    }
    if (result.successCount == 0) {
        tell(l.adminFileAllUploadsFailed(), FileNoticeKind::error);
        co_return;
    }
    finish.uploaded();
    tell(l.adminFileBatchUploadComplete(result.successCount, result.failureCount), FileNoticeKind::success);
    qCInfo(lcFileState) << "[FileManagement] Waiting for database sync...";
    QCoro::Task<> pause = waitOnClock(kReloadDelayMs);
    co_await m_actions.guard(std::move(pause));
    co_await reloadQuietly();
}

QCoro::Task<> FileManagementState::waitOnClock(int ms)
{
    KitClock &clock = m_clock ? *m_clock : KitClock::system();
    QPointer<KitTimer> timer = clock.createTimer(this);
    Completer<bool> fired;
    connect(timer, &KitTimer::timeout, this, [fired]() mutable { fired.complete(true); });
    // The timer goes with the state: the wait ends then too, and the awaiting guard drops its caller.
    connect(timer, &QObject::destroyed, [fired]() mutable { fired.complete(false); });
    timer->start(ms);
    co_await fired.value();
    if (timer)
        timer->deleteLater();
}

QCoro::Task<std::optional<api::FileSyncResponse>> FileManagementState::sync(bool dryRun)
{
    qCInfo(lcFileState) << "[FileManagement] Starting file cleanup...";
    qCInfo(lcFileState) << "[FileManagement] Dry run mode:" << dryRun;
    const Outcome<std::optional<api::ApiResponseFileSyncResponse>> reply =
        co_await m_actions.guard(attempt(m_files.syncFileRecords(dryRun)));
    const auto &l = l10n::catalogue();
    if (!reply) {
        qCCritical(lcFileState).noquote() << "[FileManagement] Cleanup error:" << reply.describeForLog();
        tell(l.adminFileCleanupFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())), FileNoticeKind::error);
        co_return std::nullopt;
    }
    if (!*reply) {
        qCWarning(lcFileState) << "[FileManagement] Cleanup response is null";
        tell(l.adminFileCleanupEmptyResponse(), FileNoticeKind::error);
        co_return std::nullopt;
    }
    if ((*reply)->success != true || !(*reply)->data) {
        const QString message = (*reply)->message.value_or(QString());
        qCWarning(lcFileState).noquote() << "[FileManagement] Cleanup refused:" << message;
        tell(message.isEmpty() ? u"Failed to clean unused files"_qs : message, FileNoticeKind::error);
        co_return std::nullopt;
    }
    const api::FileSyncResponse &result = *(*reply)->data;
    if (dryRun) {
        tell(l.adminFileCleanupPreviewComplete(result.totalChecked.value_or(0), result.deletedRecords.value_or(0)),
             FileNoticeKind::success);
    } else if (result.errors.value_or(0) < 1) {
        tell(l.adminFileCleanupComplete(result.deletedRecords.value_or(0)), FileNoticeKind::success);
    } else {
        tell(l.adminFileCleanupCompleteWithErrors(result.deletedRecords.value_or(0), result.errors.value_or(0)),
             FileNoticeKind::error);
    }
    co_return result;
}

} // namespace porlu::features::admin

#include "moc_file_management_state.cpp"
