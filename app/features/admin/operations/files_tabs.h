#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/operations/app_versions_page.h"
#include "features/admin/operations/file_dialogs.h"

#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"

#include "porlu/api/model/file_record.h"
#include "porlu/api/model/file_record_search_request.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QComboBox;
class QToolButton;
class QLineEdit;

namespace porlu::api {
class FileManagementApi;
class TovinDeploymentApi;
} // namespace porlu::api

namespace porlu::core {
class FileUploadService;
class KitClock;
class PageRegistry;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminStatCard;
class AdminTabRegistry;

// Sizes as the file pages show them: bytes below 1024, then KB, MB and GB of 1024 with one decimal.
QString formatFileSize(qint64 bytes);
// The server's own size text when it sent one, else formatFileSize.
QString fileRecordSizeText(const api::FileRecord &record);
// By the record's flag, then its MIME type ("image/", case kept), then its name's image ending.
bool isFileRecordImage(const api::FileRecord &record);
// Where an image record is shown from: its own address, else the file-serving prefix and its object name.
std::optional<QString> imageUrlFor(const api::FileRecord &record);
// Colour and icon of a MIME type (none: grey, the generic file).
QColor fileTypeColorFor(const std::optional<QString> &contentType);
QString fileIconFor(const std::optional<QString> &contentType);
// An address as logs carry it: without its query, which may hold a signature.
QString fileAddressForLog(const QString &address);
// Whether an address may be loaded as a picture: http or https only.
bool isFileWebAddress(const QString &address);
// A date-time in local time, "yyyy-MM-dd HH:mm:ss".
QString fileLocalTime(const api::WireDateTime &at);
// A small icon button of the file pages' rows (16 px).
QToolButton *fileIconButton(const QString &icon, const QColor &color, const QString &tooltip,
                            const QString &accessibleName, QWidget *parent);

// A square of `size`: an image record's picture under a veil with a zoom icon (a tap runs `onTap`), or the
// type icon on a tint of the type colour (no tap). The picture is decoded at the square's size.
class FileThumbnail : public QWidget
{
    Q_OBJECT

public:
    FileThumbnail(const api::FileRecord &record, int size, std::function<void()> onTap, QWidget *parent = nullptr);
    bool isImage() const { return m_image; }
    QWidget *picture() const { return m_picture; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_image;
    QColor m_color;
    std::function<void()> m_onTap;
    QWidget *m_picture = nullptr;
};

// The seven filters of the file list; none is no filter.
struct FileFilterValues {
    std::optional<QString> businessType;
    std::optional<QString> contentType;
    std::optional<qint64> uploaderId;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    std::optional<qint64> minSizeKb;
    std::optional<qint64> maxSizeKb;
    bool hasActiveFilters() const;
};

// The search panel of the file list. It shows the values the page gives (setValues) and reports every change
// as a filter key and a value; its own state is only whether the advanced area is open.
class FileFilterBar : public QWidget
{
    Q_OBJECT

public:
    using ChangeHandler = std::function<void(const QString &key, const QVariant &value)>;
    static const QList<std::pair<QString, QString>> &businessTypes();
    static const QList<std::pair<QString, QString>> &contentTypes();

    FileFilterBar(ChangeHandler onChanged, std::function<void()> onSearch, std::function<void()> onReset,
                  QWidget *parent = nullptr);
    void setValues(const FileFilterValues &values);
    bool isExpanded() const { return m_expanded; }
    void toggleExpanded();
    // The texts of the active-filter chips, in their order.
    QStringList chipTexts() const;
    // As a picked date of the start or end field.
    void pickDate(const QString &key, const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QWidget *makeChip(const QString &text, const QString &key);
    void openDatePicker(const QString &key);

    ChangeHandler m_onChanged;
    std::function<void()> m_onSearch;
    std::function<void()> m_onReset;
    FileFilterValues m_values;
    bool m_expanded = false;
    QComboBox *m_businessBox = nullptr;
    QWidget *m_advanced = nullptr;
    QComboBox *m_contentBox = nullptr;
    QLineEdit *m_startField = nullptr;
    QLineEdit *m_endField = nullptr;
    QWidget *m_chipBox = nullptr;
    QWidget *m_chips = nullptr;
};

// The file list's pager: the position text, previous and next, the page buttons two either side of the
// current page with first and last jumps, and the page size. It holds no state of its own.
class FilePaginationBar : public QWidget
{
    Q_OBJECT

public:
    struct Paging {
        int currentPage = 0; // from 0
        int totalPages = 0;
        qint64 totalElements = 0;
        int pageSize = 20;
        bool hasPrevious = false;
        bool hasNext = false;
    };
    // The page buttons of a current page and a count: "first 1", "last 10", "..." or the number.
    static QStringList buttonTexts(int currentPage, int totalPages);

    FilePaginationBar(std::function<void()> onPrevious, std::function<void()> onNext,
                      std::function<void(int page)> onOpenPage, std::function<void(int size)> onPageSize,
                      QWidget *parent = nullptr);
    void setPaging(const Paging &paging);
    QString positionText() const;

private:
    std::function<void()> m_onPrevious;
    std::function<void()> m_onNext;
    std::function<void(int)> m_onOpenPage;
    std::function<void(int)> m_onPageSize;
    Paging m_paging;
    QWidget *m_content = nullptr;
};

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

struct FilesTabServices {
    std::function<FileManagementServices()> files;
    std::function<AppVersionServices()> versions;
};

// The files tab and "/admin/files", and the app versions tab.
void registerFilesTabs(FilesTabServices services, core::PageRegistry &pages, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
