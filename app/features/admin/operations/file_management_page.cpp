#include "features/admin/operations/file_management_page.h"

#include "features/admin/operations/file_filter_bar.h"
#include "features/admin/operations/file_pagination_bar.h"
#include "features/admin/operations/file_record_display.h"
#include "features/admin/operations/file_thumbnail.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/presentation/widgets/admin_dialogs.h"
#include "features/admin/framework/presentation/widgets/admin_stat_card.h"
#include "features/admin/operations/app_versions_page.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/jwt_token_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/config/service_settings.h"

#include "porlu/api/api/file_management_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::FileRecord;
using namespace core;

namespace {

Q_LOGGING_CATEGORY(lcFilePage, "FileManagementPage")

constexpr int kFileReloadDelayMs = 2000;

} // namespace

FileManagementPage::FileManagementPage(FileManagementServices services, QWidget *parent,
                                       std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<FileRecord>(parent, std::move(state))
    , m_services(services)
    , m_load(this, nullptr, QString())
{
    setObjectName(u"fileManagementPage"_qs);
    m_paginationBar =
        new FilePaginationBar([this] { previousPage(); }, [this] { nextPage(); }, [this](int page) { goToPage(page); },
                              [this](int size) { changePageSize(size); }, this);
    replacePager(m_paginationBar);
}

FileManagementPage::~FileManagementPage() = default;

QString FileManagementPage::pageTitle() const
{
    return l10n::catalogue().adminNavFiles();
}

QStringList FileManagementPage::statusList() const
{
    return {AdminPageState::allStatuses()};
}

bool FileManagementPage::isLoading() const
{
    return m_listLoading || m_actionBusy;
}

QList<QWidget *> FileManagementPage::statisticsCards(QWidget *parent)
{
    if (m_records.isEmpty())
        return {};
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    const qsizetype images = std::count_if(m_records.begin(), m_records.end(), &isFileRecordImage);
    const qsizetype documents = std::count_if(m_records.begin(), m_records.end(), [](const FileRecord &record) {
        return record.contentType && record.contentType->startsWith(u"application/"_qs);
    });
    const QList<std::tuple<QString, QString, qsizetype, QColor>> specs{
        {u"folder"_qs, l.totalFiles(), m_records.size(), kFileBlue},
        {u"image"_qs, l.imageFile(), images, kFileGreen},
        {u"description"_qs, l.documentFile(), documents, kFileOrange},
    };
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const auto &[icon, title, value, color] = specs[at];
        auto *card =
            new AdminStatCard(AdminStatCard::Style::tall, icon, title, QString::number(value), color, dark, parent);
        card->setObjectName(u"fileStat_%1"_qs.arg(at));
        cards.append(card);
    }
    return cards;
}

QList<QWidget *> FileManagementPage::actionButtonBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QPushButton *upload = makeFilledButton(l.uploadFile(), parent, u"upload"_qs);
    upload->setObjectName(u"fileUploadButton"_qs);
    upload->setAccessibleName(l.adminFileUploadSemantics());
    upload->setStyleSheet(u"QPushButton { background: %1; color: white; }"_qs.arg(cssColor(kFileGreen)));
    connect(
        upload, &QPushButton::clicked, this, [this] { showFileUploadDialog(); }, Qt::QueuedConnection);
    QPushButton *cleanup = makeFilledButton(l.cleanUnusedFiles(), parent, u"delete_forever"_qs);
    cleanup->setObjectName(u"fileCleanupButton"_qs);
    cleanup->setAccessibleName(l.adminFileCleanupSemantics());
    cleanup->setStyleSheet(u"QPushButton { background: %1; color: white; }"_qs.arg(cssColor(kFileOrange)));
    connect(
        cleanup, &QPushButton::clicked, this, [this] { showSyncDialog(); }, Qt::QueuedConnection);
    m_busyButtons = {upload, cleanup};
    for (QPushButton *button : {upload, cleanup})
        button->setEnabled(!isLoading());
    return {upload, cleanup};
}

QList<QWidget *> FileManagementPage::queryFormBar(QWidget *parent)
{
    const bool expanded = m_filterBar && m_filterBar->isExpanded();
    m_filterBar = new FileFilterBar([this](const QString &key, const QVariant &value) { onFilterChanged(key, value); },
                                    [this] { searchRecords(); }, [this] { resetFilters(); }, parent);
    m_filterBar->setValues(m_filters);
    if (expanded)
        m_filterBar->toggleExpanded();
    return {m_filterBar};
}

QList<AdminDataTableColumn> FileManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    // Marked sortable like the server's own list, but no header sorts: the order is the server's.
    return {
        {.label = l.fileName(), .width = 280, .fieldKey = u"fileName"_qs},
        {.label = l.fileSize2(), .width = 100, .fieldKey = u"fileSize"_qs},
        {.label = l.uploader(), .width = 120, .fieldKey = u"uploader"_qs},
        {.label = l.adminFileUploadTime(), .width = 150, .fieldKey = u"uploadTime"_qs},
        {.label = l.actions(), .width = 150, .fieldKey = u"actions"_qs},
    };
}

QList<AdminCell> FileManagementPage::buildDataRowCells(const FileRecord &row)
{
    return {
        AdminCell::widget([this, row](QWidget *parent) -> QWidget * {
            auto *cell = new QWidget(parent);
            auto *line = new QHBoxLayout(cell);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            line->addWidget(new FileThumbnail(
                row, 32, [this, row] { showImagePreview(row); }, cell));
            auto *name = new ElidedLabel(row.objectName, 1, cell);
            name->setObjectName(u"fileRowName"_qs);
            line->addWidget(name, 1);
            return cell;
        }),
        AdminCell::plain(fileRecordSizeText(row)),
        AdminCell::plain(row.uploaderName.value_or(u"N/A"_qs)),
        AdminCell::plain(fileLocalTime(row.uploadTime)),
        AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); }),
    };
}

QWidget *FileManagementPage::buildActionButtons(const FileRecord &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const AppColorScheme &scheme = kitScheme(parent);
    QToolButton *refresh = fileIconButton(u"refresh"_qs, scheme.onSurfaceVariant, l.refreshUrl(),
                                          l.adminFileRefreshLinkSemantics(row.objectName), box);
    refresh->setObjectName(u"fileRefreshUrl"_qs);
    refresh->setEnabled(!isLoading());
    // Queued: the action redraws the rows, this button with them.
    connect(
        refresh, &QToolButton::clicked, this, [this] { refreshFileUrl(); }, Qt::QueuedConnection);
    QToolButton *details = fileIconButton(u"info"_qs, scheme.onSurfaceVariant, l.details3(),
                                          l.adminFileViewDetailsSemantics(row.objectName), box);
    details->setObjectName(u"fileDetails"_qs);
    connect(
        details, &QToolButton::clicked, this, [this, row] { showFileDetailDialog(row); }, Qt::QueuedConnection);
    QToolButton *remove =
        fileIconButton(u"delete"_qs, kFileRed, l.delete_(), l.adminFileDeleteRecordSemantics(row.objectName), box);
    remove->setObjectName(u"fileDelete"_qs);
    connect(
        remove, &QToolButton::clicked, this, [this, row] { deleteFileRecord(row); }, Qt::QueuedConnection);
    for (QToolButton *button : {refresh, details, remove})
        line->addWidget(button);
    line->addStretch(1);
    return box;
}

QWidget *FileManagementPage::buildCard(const FileRecord &row, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"fileCard"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    card->setStyleSheet(u"QFrame#fileCard { background: %1; border: 1px solid %2; border-radius: 12px; }"_qs.arg(
        cssColor(scheme.surface), cssColor(withOpacity(scheme.outline, 0.4))));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 10, 8, 10);
    line->setSpacing(12);
    line->addWidget(new FileThumbnail(
        row, 48, [this, row] { showImagePreview(row); }, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ElidedLabel(row.objectName, 1, card);
    title->setObjectName(u"fileCardTitle"_qs);
    texts->addWidget(title);
    auto *subtitle = new ElidedLabel(row.contentType.value_or(u"N/A"_qs) + u" - "_qs + fileRecordSizeText(row)
                                         + u" - "_qs + fileLocalTime(row.uploadTime),
                                     1, card);
    subtitle->setObjectName(u"fileCardSubtitle"_qs);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    // As on the server's own console: the card offers no actions of its own; an image's details open from its
    // preview.
    line->addWidget(new IconLabel(u"more_vert"_qs, 20, scheme.onSurfaceVariant, card));
    return card;
}

api::FileRecordSearchRequest FileManagementPage::searchRequest() const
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

void FileManagementPage::onFilterChanged(const QString &key, const QVariant &value)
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
        return;
    // The number fields keep their own text while typed into; the chips and choices follow.
    const bool typed = key == u"uploaderId"_qs || key == u"minFileSize"_qs || key == u"maxFileSize"_qs;
    if (m_filterBar && !typed)
        m_filterBar->setValues(m_filters);
}

void FileManagementPage::firstLoad()
{
    m_load.launch(loadData(false, true), u"FileManagementPage.firstLoad"_qs);
}

QCoro::Task<> FileManagementPage::onRefresh()
{
    return loadData(false, true);
}

QCoro::Task<bool> FileManagementPage::checkToken(CoroutineScope &scope)
{
    const std::optional<QString> token = co_await scope.guard(m_services.preferences.getToken());
    if (token && JwtTokenService::isTokenValid(*token))
        co_return true;
    showSnackBar(l10n::catalogue().authSessionExpiredMessage(), true);
    co_return false;
}

void FileManagementPage::clearResults()
{
    m_records.clear();
    m_totalElements = 0;
    m_totalPages = 0;
    m_hasNext = false;
    m_hasPrevious = false;
}

void FileManagementPage::followRecords()
{
    const bool hadCards = findChild<AdminStatCard *>(u"fileStat_0"_qs) != nullptr;
    const bool wantsCards = !m_records.isEmpty();
    if (hadCards != wantsCards) {
        rebuildSections();
    } else {
        const qsizetype images = std::count_if(m_records.begin(), m_records.end(), &isFileRecordImage);
        const qsizetype documents = std::count_if(m_records.begin(), m_records.end(), [](const FileRecord &record) {
            return record.contentType && record.contentType->startsWith(u"application/"_qs);
        });
        const QList<qsizetype> values{m_records.size(), images, documents};
        for (int at = 0; at < values.size(); ++at) {
            if (auto *card = findChild<AdminStatCard *>(u"fileStat_%1"_qs.arg(at)))
                card->setValue(QString::number(values[at]));
        }
    }
    for (const QPointer<QWidget> &button : std::as_const(m_busyButtons)) {
        if (button)
            button->setEnabled(!isLoading());
    }
    refreshView();
    if (m_paginationBar) {
        m_paginationBar->setPaging({.currentPage = m_currentPage,
                                    .totalPages = m_totalPages,
                                    .totalElements = m_totalElements,
                                    .pageSize = m_pageSize,
                                    .hasPrevious = m_hasPrevious,
                                    .hasNext = m_hasNext});
    }
}

void FileManagementPage::setActionBusy(bool busy)
{
    m_actionBusy = busy;
    followRecords();
}

QCoro::Task<> FileManagementPage::loadData(bool resetPage, bool showLoading)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // A load dropped for this one leaves its loading state to it.
    const bool endsLoading = showLoading || m_listLoading;
    const Outcome<std::optional<QString>> token = co_await m_load.awaitQuietly(m_services.preferences.getToken());
    if (!token || !*token || !JwtTokenService::isTokenValid(**token)) {
        showSnackBar(l10n::catalogue().authSessionExpiredMessage(), true);
        if (endsLoading && m_listLoading) {
            m_listLoading = false;
            followRecords();
        }
        co_return;
    }
    if (showLoading) {
        m_listLoading = true;
        followRecords();
    }
    if (resetPage)
        m_currentPage = 0;
    api::FileRecordSearchRequest request = searchRequest();
    const Outcome<std::optional<api::ApiResponsePageFileRecord>> reply =
        co_await m_load.awaitQuietly(m_services.files.searchFileRecords(std::move(request)));
    const auto &l = l10n::catalogue();
    if (!reply) {
        qCCritical(lcFilePage).noquote() << "[FileManagement] Load data error:" << reply.describeForLog();
        showSnackBar(l.adminFileLoadFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())), true);
        clearResults();
    } else if (!*reply) {
        qCWarning(lcFilePage) << "[FileManagement] API response is null";
        showSnackBar(l.adminFileLoadNoResponse(), true);
        clearResults();
    } else if ((*reply)->success != true || !(*reply)->data) {
        const QString message = (*reply)->message.value_or(u"Failed to load file records"_qs);
        qCWarning(lcFilePage).noquote() << "[FileManagement] API returned error:" << message;
        showSnackBar(message.isEmpty() ? u"Failed to load file records"_qs : message, true);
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
    followRecords();
}

void FileManagementPage::searchRecords()
{
    m_actions.launch(runSearch(), u"FileManagementPage.search"_qs);
}

QCoro::Task<> FileManagementPage::runSearch()
{
    if (!co_await checkToken(m_actions))
        co_return;
    const auto &l = l10n::catalogue();
    if (m_filters.startDate && m_filters.endDate && *m_filters.startDate > *m_filters.endDate) {
        showSnackBar(l.adminFileStartDateAfterEndDate(), true);
        co_return;
    }
    if (m_filters.minSizeKb && m_filters.maxSizeKb && *m_filters.maxSizeKb < *m_filters.minSizeKb) {
        showSnackBar(l.adminFileMinSizeGreaterThanMaxSize(), true);
        co_return;
    }
    // The chips and fields show what this search applies, typed values included.
    if (m_filterBar)
        m_filterBar->setValues(m_filters);
    m_load.launch(loadData(true, true), u"FileManagementPage.search"_qs);
}

void FileManagementPage::resetFilters()
{
    m_filters = FileFilterValues();
    if (m_filterBar)
        m_filterBar->setValues(m_filters);
    searchRecords();
}

void FileManagementPage::goToPage(int page)
{
    if (page < 0 || page >= m_totalPages)
        return;
    m_currentPage = page;
    m_load.launch(loadData(false, true), u"FileManagementPage.page"_qs);
}

void FileManagementPage::nextPage()
{
    if (!m_hasNext)
        return;
    ++m_currentPage;
    m_load.launch(loadData(false, true), u"FileManagementPage.next"_qs);
}

void FileManagementPage::previousPage()
{
    if (!m_hasPrevious)
        return;
    --m_currentPage;
    m_load.launch(loadData(false, true), u"FileManagementPage.previous"_qs);
}

void FileManagementPage::changePageSize(int size)
{
    m_pageSize = size;
    m_currentPage = 0;
    m_load.launch(loadData(false, true), u"FileManagementPage.pageSize"_qs);
}

void FileManagementPage::deleteFileRecord(const FileRecord &record)
{
    m_actions.launch(runDelete(record), u"FileManagementPage.delete"_qs);
}

QCoro::Task<> FileManagementPage::runDelete(FileRecord record)
{
    if (!co_await checkToken(m_actions))
        co_return;
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings{
        .context = this,
        .title = l.confirmDeleteFileRecord(),
        .message = l.adminFileDeleteConfirmMessage(record.objectName),
        .confirmText = l.adminFileConfirmDelete(),
        .cancelText = l.cancel(),
        .destructive = true,
    };
    QCoro::Task<bool> dialog = showAdminConfirmDialog(std::move(settings));
    const bool yes = co_await m_actions.guard(std::move(dialog));
    if (!yes)
        co_return;
    setActionBusy(true);
    QString objectName = record.objectName;
    const Outcome<std::optional<api::ApiResponseString>> done =
        co_await m_actions.guard(attempt(m_services.files.deleteFile(std::move(objectName))));
    if (!done) {
        // Also a name the endpoint refuses before sending anything: nothing changed, so nothing reloads.
        qCWarning(lcFilePage).noquote() << "[FileManagement] Delete failed:" << done.describeForLog();
        showSnackBar(l.adminFileDeleteFailed(done.describe(l10n::catalogue().pleaseTryAgainLater())), true);
        setActionBusy(false);
        co_return;
    }
    if (*done && (*done)->success == false) {
        const QString message = (*done)->message.value_or(QString());
        showSnackBar(l.adminFileDeleteFailed(message.isEmpty() ? u"success: false"_qs : message), true);
    } else {
        showSnackBar(l.adminFileDeleted());
    }
    // Either way the list shows what the server now holds.
    QCoro::Task<> reload = loadData(false, false);
    co_await m_actions.guard(std::move(reload));
    setActionBusy(false);
}

void FileManagementPage::refreshFileUrl()
{
    m_actions.launch(runRefreshUrl(), u"FileManagementPage.refreshUrl"_qs);
}

QCoro::Task<> FileManagementPage::runRefreshUrl()
{
    const bool allowed = co_await checkToken(m_actions);
    if (!allowed)
        co_return;
    setActionBusy(true);
    // Information: the server offers no refresh, the list is only read again.
    showInfo(l10n::catalogue().adminFileRefreshUrlUnavailable());
    QCoro::Task<> reload = loadData(false, false);
    co_await m_actions.guard(std::move(reload));
    setActionBusy(false);
}

void FileManagementPage::showFileDetailDialog(const FileRecord &record)
{
    openFileDetailDialog(this, record, [this] { refreshFileUrl(); });
}

void FileManagementPage::showImagePreview(const FileRecord &record)
{
    const std::optional<QString> address = imageUrlFor(record);
    if (!address || address->isEmpty()) {
        showSnackBar(u"Unable to get image preview"_qs, true);
        return;
    }
    openFileImagePreviewDialog(this, *address, record, [this, record] { showFileDetailDialog(record); });
}

void FileManagementPage::showSnackBar(const QString &text, bool isError)
{
    if (!isVisible())
        return;
    if (isError)
        AppToast::error(this, text);
    else
        AppToast::success(this, text);
}

void FileManagementPage::showInfo(const QString &text)
{
    if (isVisible())
        AppToast::info(this, text);
}

// ---- upload ------------------------------------------------------------------------------------------

void FileManagementPage::showFileUploadDialog()
{
    m_actions.launch(runUploadDialog(), u"FileManagementPage.uploadDialog"_qs);
}

QCoro::Task<> FileManagementPage::runUploadDialog()
{
    if (!co_await checkToken(m_actions))
        co_return;
    auto *dialog = new FileUploadDialog(
        this, m_services.chooser,
        [this](FileUploadParams params) -> QCoro::Task<bool> {
            // The upload belongs to the page: it goes on when the dialog is closed meanwhile.
            Completer<bool> done;
            m_actions.launch(runUpload(std::move(params), done), u"FileManagementPage.upload"_qs);
            return done.value();
        },
        [this](const QString &text, bool isError) { showSnackBar(text, isError); });
    dialog->open();
}

QCoro::Task<> FileManagementPage::runUpload(FileUploadParams params, Completer<bool> done)
{
    // The dialog waits for this, whichever way the upload ends (the page going too).
    FileUploadFinish finish(done);
    if (!co_await checkToken(m_actions))
        co_return;
    qCInfo(lcFilePage).noquote() << "[FileManagement] Starting batch upload..." << params.files.size()
                                 << "files, business type" << params.businessType;
    const auto &l = l10n::catalogue();
    if (params.businessType.isEmpty()) {
        showSnackBar(l.adminFileBusinessTypeRequired(), true);
        co_return;
    }
    if (!m_services.uploads) {
        showSnackBar(l.adminFileUploadError(u"no upload service"_qs), true);
        co_return;
    }
    setActionBusy(true);
    QList<UploadSource> sources;
    for (const QString &path : std::as_const(params.files))
        sources.append(UploadSource::fromPath(path));
    BatchUploadOptions options{.description = params.description, .tags = params.tags, .isPublic = params.isPublic};
    std::optional<QString> businessId = params.businessId;
    QString businessType = params.businessType;
    const Outcome<BatchUploadResult> outcome = co_await m_actions.guard(attempt(
        m_services.uploads->uploadFiles(std::move(businessId), std::move(businessType), sources, std::move(options))));
    setActionBusy(false);
    if (!outcome) {
        qCCritical(lcFilePage).noquote() << "[FileManagement] Upload error:" << outcome.describeForLog();
        showSnackBar(l.adminFileUploadError(outcome.describe(l10n::catalogue().pleaseTryAgainLater())), true);
        co_return;
    }
    const BatchUploadResult &result = *outcome;
    for (qsizetype at = 0; at < result.results.size(); ++at) {
        const FileUploadResult &one = result.results[at];
        qCInfo(lcFilePage).noquote() << "[FileManagement]" << params.files.value(at).section(u'/', -1)
                                     << (one.isSuccess ? u"uploaded"_qs : u"failed (%1)"_qs.arg(one.errorMessage));
    }
    if (result.successCount == 0) {
        showSnackBar(l.adminFileAllUploadsFailed(), true);
        co_return;
    }
    finish.uploaded();
    showSnackBar(l.adminFileBatchUploadComplete(result.successCount, result.failureCount));
    qCInfo(lcFilePage) << "[FileManagement] Waiting for database sync...";
    QCoro::Task<> pause = waitOnClock(kFileReloadDelayMs);
    co_await m_actions.guard(std::move(pause));
    QCoro::Task<> reload = loadData(false, false);
    co_await m_actions.guard(std::move(reload));
}

QCoro::Task<> FileManagementPage::waitOnClock(int ms)
{
    KitClock &clock = m_services.clock ? *m_services.clock : KitClock::system();
    QPointer<KitTimer> timer = clock.createTimer(this);
    Completer<bool> fired;
    connect(timer, &KitTimer::timeout, this, [fired]() mutable { fired.complete(true); });
    // The timer goes with the page: the wait ends then too, and the awaiting guard drops its caller.
    connect(timer, &QObject::destroyed, [fired]() mutable { fired.complete(false); });
    timer->start(ms);
    co_await fired.value();
    if (timer)
        timer->deleteLater();
}

// ---- clean-up ----------------------------------------------------------------------------------------

void FileManagementPage::showSyncDialog()
{
    m_actions.launch(runSyncDialog(), u"FileManagementPage.syncDialog"_qs);
}

QCoro::Task<> FileManagementPage::runSyncDialog()
{
    if (!co_await checkToken(m_actions))
        co_return;
    QCoro::Task<FileSyncMode> modeDialog = showFileSyncModeDialog(this);
    const FileSyncMode mode = co_await m_actions.guard(std::move(modeDialog));
    if (mode == FileSyncMode::none)
        co_return;
    if (mode == FileSyncMode::execute) {
        QCoro::Task<bool> confirmDialog = showFileSyncConfirmDialog(this);
        const bool confirmed = co_await m_actions.guard(std::move(confirmDialog));
        if (!confirmed)
            co_return;
    }
    QCoro::Task<> run = runSync(mode == FileSyncMode::preview);
    co_await m_actions.guard(std::move(run));
}

QCoro::Task<> FileManagementPage::runSync(bool dryRun)
{
    if (!co_await checkToken(m_actions))
        co_return;
    setActionBusy(true);
    qCInfo(lcFilePage) << "[FileManagement] Starting file cleanup...";
    qCInfo(lcFilePage) << "[FileManagement] Dry run mode:" << dryRun;
    if (!dryRun)
        m_progressDialog = showFileSyncProgressDialog(this);
    const Outcome<std::optional<api::ApiResponseFileSyncResponse>> reply =
        co_await m_actions.guard(attempt(m_services.files.syncFileRecords(dryRun)));
    if (m_progressDialog)
        m_progressDialog->deleteLater();
    const auto &l = l10n::catalogue();
    if (!reply) {
        qCCritical(lcFilePage).noquote() << "[FileManagement] Cleanup error:" << reply.describeForLog();
        showSnackBar(l.adminFileCleanupFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())), true);
    } else if (!*reply) {
        qCWarning(lcFilePage) << "[FileManagement] Cleanup response is null";
        showSnackBar(l.adminFileCleanupEmptyResponse(), true);
    } else if ((*reply)->success != true || !(*reply)->data) {
        const QString message = (*reply)->message.value_or(QString());
        qCWarning(lcFilePage).noquote() << "[FileManagement] Cleanup refused:" << message;
        showSnackBar(message.isEmpty() ? u"Failed to clean unused files"_qs : message, true);
    } else {
        const api::FileSyncResponse &result = *(*reply)->data;
        if (dryRun) {
            showSnackBar(
                l.adminFileCleanupPreviewComplete(result.totalChecked.value_or(0), result.deletedRecords.value_or(0)));
        } else if (result.errors.value_or(0) < 1) {
            showSnackBar(l.adminFileCleanupComplete(result.deletedRecords.value_or(0)));
        } else {
            showSnackBar(
                l.adminFileCleanupCompleteWithErrors(result.deletedRecords.value_or(0), result.errors.value_or(0)),
                true);
        }
        if (isVisible())
            showFileSyncResultDialog(this, result, dryRun);
        if (!dryRun) {
            QCoro::Task<> reload = loadData(false, false);
            co_await m_actions.guard(std::move(reload));
        }
    }
    setActionBusy(false);
}

} // namespace porlu::features::admin
