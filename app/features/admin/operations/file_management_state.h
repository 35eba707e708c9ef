#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/operations/file_filter_bar.h"

#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"

#include "porlu/api/model/file_record.h"
#include "porlu/api/model/file_record_search_request.h"
#include "porlu/api/model/file_sync_response.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace porlu::api {
class FileManagementApi;
} // namespace porlu::api

namespace porlu::core {
class FileUploadService;
class KitClock;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::admin {

enum class FileNoticeKind {
    success,
    error,
    info
};

// What the file page knows and does apart from its widgets: the filters, the server page of records and its
// paging, the loading and busy flags, and what a load, delete, refresh, upload and clean-up do with the answers.
// Every server operation first checks the stored token. What the user is told comes as notice().
class FileManagementState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReloadDelayMs = 2000;

    // No clock: the event loop's timers. No upload service: an upload says so.
    FileManagementState(const api::FileManagementApi &files, core::UserPreferences &preferences,
                        core::FileUploadService *uploads = nullptr, core::KitClock *clock = nullptr,
                        QObject *parent = nullptr);
    ~FileManagementState() override;

    const FileFilterValues &filters() const { return m_filters; }
    // A filter change by its key; false for a key it does not know (nothing changes). Does not load.
    bool setFilter(const QString &key, const QVariant &value);
    void clearFilters() { m_filters = FileFilterValues(); }
    // Why the filters cannot be searched, in words; none when they can.
    std::optional<QString> filterProblem() const;

    const QList<api::FileRecord> &records() const { return m_records; }
    int currentPage() const { return m_currentPage; }
    int pageSize() const { return m_pageSize; }
    qint64 totalElements() const { return m_totalElements; }
    int totalPages() const { return m_totalPages; }
    bool hasNext() const { return m_hasNext; }
    bool hasPrevious() const { return m_hasPrevious; }
    bool isListLoading() const { return m_listLoading; }
    bool isLoading() const { return m_listLoading || m_actionBusy; }

    // The search body of the filters, page and size as they are now.
    api::FileRecordSearchRequest searchRequest() const;

    // Reads the current page; only the newest load applies its answer. A failure, no answer or a refusal empties
    // the list and says why. `resetPage` starts from the first page; a quiet load leaves the loading flag alone.
    QCoro::Task<> load(bool resetPage, bool showLoading);
    void launchLoad(bool resetPage, bool showLoading, const QString &context);
    // A quiet load that an action awaits.
    QCoro::Task<> reloadQuietly();
    // Whether the stored token is valid; when not, says the session expired.
    QCoro::Task<bool> checkToken();

    // A search checks the token and the filters, then loads the first page (searchStarting() first).
    QCoro::Task<> search();
    // Each loads when the page exists; none loads for a page out of range.
    void goToPage(int page);
    void nextPage();
    void previousPage();
    void changePageSize(int size);

    // Deletes the record (after the page's confirmation) and reads the list again, whatever the answer.
    QCoro::Task<> deleteRecord(QString objectName);
    // The server offers no refresh of an address: says so and reads the list again.
    QCoro::Task<> refreshUrl();
    // Uploads the files; `done` completes with whether anything was uploaded, however it ends. Once something
    // was, the list is read again after kReloadDelayMs, when the server has it.
    QCoro::Task<> upload(FileUploadParams params, core::Completer<bool> done);
    // Asks for a clean-up (a preview when `dryRun`) and says how it went; the result when the server gave one.
    QCoro::Task<std::optional<api::FileSyncResponse>> sync(bool dryRun);
    void setActionBusy(bool busy);

Q_SIGNALS:
    // The records, the paging or the loading and busy flags changed.
    void changed();
    void notice(const QString &text, porlu::features::admin::FileNoticeKind kind);
    // A search passed its checks and is about to load.
    void searchStarting();

private:
    void clearResults();
    void tell(const QString &text, FileNoticeKind kind) { Q_EMIT notice(text, kind); }
    QCoro::Task<> waitOnClock(int ms);

    const api::FileManagementApi &m_files;
    core::UserPreferences &m_preferences;
    core::FileUploadService *m_uploads;
    core::KitClock *m_clock;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    FileFilterValues m_filters;
    QList<api::FileRecord> m_records;
    bool m_listLoading = false;
    bool m_actionBusy = false;
    int m_currentPage = 0;
    int m_pageSize = 20;
    qint64 m_totalElements = 0;
    int m_totalPages = 0;
    bool m_hasNext = false;
    bool m_hasPrevious = false;
};

} // namespace porlu::features::admin
