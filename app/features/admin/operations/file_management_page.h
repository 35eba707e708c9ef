#pragma once

#include "features/admin/framework/base_management_page.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/operations/file_filter_bar.h"
#include "features/admin/operations/file_management_state.h"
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

    QList<api::FileRecord> dataList() const override { return m_state.records(); }
    QList<AdminCell> buildDataRowCells(const api::FileRecord &row) override;
    QWidget *buildCard(const api::FileRecord &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::FileRecord &row, QWidget *parent) override;

    const FileFilterValues &filters() const { return m_state.filters(); }
    const QList<api::FileRecord> &records() const { return m_state.records(); }
    int currentPage() const { return m_state.currentPage(); }
    int pageSize() const { return m_state.pageSize(); }
    int totalPages() const { return m_state.totalPages(); }
    bool hasNext() const { return m_state.hasNext(); }
    bool hasPrevious() const { return m_state.hasPrevious(); }
    FilePaginationBar *paginationBar() const { return m_paginationBar; }
    FileManagementState &state() { return m_state; }

    // The search body of the filters, page and size as they are now.
    api::FileRecordSearchRequest searchRequest() const { return m_state.searchRequest(); }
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
    QCoro::Task<> runDelete(api::FileRecord record);
    QCoro::Task<> runUploadDialog();
    QCoro::Task<> runSyncDialog();
    QCoro::Task<> runSync(bool dryRun);
    void showSnackBar(const QString &text, bool isError = false);
    void showNotice(const QString &text, FileNoticeKind kind);
    void followRecords();

    FileManagementServices m_services;
    FileManagementState m_state;
    core::CoroutineScope m_actions;
    QPointer<FileFilterBar> m_filterBar;
    bool m_filterExpanded = false;
    QPointer<FilePaginationBar> m_paginationBar;
    QList<QPointer<QWidget>> m_busyButtons;
    QPointer<QDialog> m_progressDialog;
};

} // namespace porlu::features::admin
