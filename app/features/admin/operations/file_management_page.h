#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/operations/file_filter_bar.h"
#include "features/admin/operations/file_pagination_bar.h"

#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"

#include "porlu/api/model/file_record.h"
#include "porlu/api/model/file_record_search_request.h"

#include <QPointer>
#include <QVariant>

namespace porlu::api {
class FileManagementApi;
} // namespace porlu::api

namespace porlu::core {
class FileUploadService;
class KitClock;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::admin {

struct FileManagementServices {
    const api::FileManagementApi &files;
    core::UserPreferences &preferences;
    core::FileUploadService *uploads = nullptr;
    // The reload after an upload waits on it; none: the event loop's timers.
    core::KitClock *clock = nullptr;
    // The upload dialog's file chooser; none: the platform's.
    IFileUploadChooser *chooser = nullptr;
};

// The stored file records: filters, a page at a time, statistics of the page shown, details, previews,
// deletion and the upload and clean-up flows. Every server operation first checks the stored token.
class FileManagementPage : public BaseManagementPage<api::FileRecord>
{
    Q_OBJECT

public:
    FileManagementPage(FileManagementServices services, QWidget *parent = nullptr,
                       std::shared_ptr<AdminPageState> state = nullptr);
    ~FileManagementPage() override;

    QString pageTitle() const override;
    QStringList statusList() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> actionButtonBar(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    bool isLoading() const override;
    QCoro::Task<> onRefresh() override;

    QList<api::FileRecord> dataList() const override { return m_records; }
    QList<AdminCell> buildDataRowCells(const api::FileRecord &row) override;
    QWidget *buildCard(const api::FileRecord &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::FileRecord &row, QWidget *parent) override;

    const FileFilterValues &filters() const { return m_filters; }
    const QList<api::FileRecord> &records() const { return m_records; }
    int currentPage() const { return m_currentPage; }
    int pageSize() const { return m_pageSize; }
    int totalPages() const { return m_totalPages; }
    bool hasNext() const { return m_hasNext; }
    bool hasPrevious() const { return m_hasPrevious; }
    FilePaginationBar *paginationBar() const { return m_paginationBar; }

    // The search body of the filters, page and size as they are now.
    api::FileRecordSearchRequest searchRequest() const;
    // A filter change as the filter bar reports it; unknown keys are ignored. Does not load.
    void onFilterChanged(const QString &key, const QVariant &value);
    void searchRecords();
    void resetFilters();
    void goToPage(int page);
    void nextPage();
    void previousPage();
    void changePageSize(int size);
    void deleteFileRecord(const api::FileRecord &record);
    void refreshFileUrl();
    void showFileDetailDialog(const api::FileRecord &record);
    void showImagePreview(const api::FileRecord &record);
    void showFileUploadDialog();
    void showSyncDialog();

protected:
    void firstLoad() override;

private:
    QCoro::Task<bool> checkToken(core::CoroutineScope &scope);
    QCoro::Task<> loadData(bool resetPage, bool showLoading);
    QCoro::Task<> runSearch();
    QCoro::Task<> runDelete(api::FileRecord record);
    QCoro::Task<> runRefreshUrl();
    QCoro::Task<> runUploadDialog();
    QCoro::Task<> runUpload(FileUploadParams params, core::Completer<bool> done);
    QCoro::Task<> runSyncDialog();
    QCoro::Task<> runSync(bool dryRun);
    QCoro::Task<> waitOnClock(int ms);
    void clearResults();
    void setActionBusy(bool busy);
    void showSnackBar(const QString &text, bool isError = false);
    void showInfo(const QString &text);
    void followRecords();

    FileManagementServices m_services;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::FileRecord> m_records;
    FileFilterValues m_filters;
    bool m_listLoading = false;
    bool m_actionBusy = false;
    int m_currentPage = 0;
    int m_pageSize = 20;
    qint64 m_totalElements = 0;
    int m_totalPages = 0;
    bool m_hasNext = false;
    bool m_hasPrevious = false;
    QPointer<FileFilterBar> m_filterBar;
    QPointer<FilePaginationBar> m_paginationBar;
    QList<QPointer<QWidget>> m_busyButtons;
    QPointer<QDialog> m_progressDialog;
};

} // namespace porlu::features::admin
