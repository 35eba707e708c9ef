/*
 * Connects the table, cards, filter bar, pager and dialogs of the file list to
 * FileManagementState, which holds the records, filters and paging. User actions are forwarded to
 * that state or launched as coroutines in m_actions. The state answers through signals, and
 * followRecords then brings the visible parts in line with it. Deletion, upload and clean-up share
 * one pattern: checkToken comes first, then the dialogs, then the work, and a refusal at any step
 * ends the flow. The page itself keeps little beyond pointers to its widgets and whether the
 * advanced filters are open.
 */
#include "features/admin/operations/file_management_page.h"

#include "features/admin/operations/file_filter_bar.h"
#include "features/admin/operations/file_pagination_bar.h"
#include "features/admin/operations/file_record_display.h"
#include "features/admin/operations/file_thumbnail.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/operations/app_version_management_page.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/completer.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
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

// The signals are connected here, ahead of firstLoad, so the first answer already finds its
// listeners. The base class's pager is replaced by one whose buttons call this page.
FileManagementPage::FileManagementPage(FileManagementServices services, QWidget *parent,
                                       std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<FileRecord>(parent, std::move(state))
    , m_services(services)
    , m_state(services.files, services.preferences, services.uploads, services.clock)
{
    setObjectName(u"fileManagementPage"_qs);
    connect(&m_state, &FileManagementState::changed, this, [this] { followRecords(); });
    connect(&m_state, &FileManagementState::notice, this,
            [this](const QString &text, FileNoticeKind kind) { showNotice(text, kind); });
    // The chips and fields show what a search applies, typed values included.
    connect(&m_state, &FileManagementState::searchStarting, this, [this] {
        // The bar is created in queryFormBar, so there may be none when the signal comes.
        if (m_filterBar)
            m_filterBar->setValues(m_state.filters());
    });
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

// A single entry covering everything: narrowing the list is the filter bar's task.
QStringList FileManagementPage::statusList() const
{
    return {AdminPageState::allStatuses()};
}

// The state's flag is the one source for this; the buttons built here take their enabled state
// from it too.
bool FileManagementPage::isLoading() const
{
    return m_state.isLoading();
}

// Builds three cards from the records the state holds, or none for an empty list. With 10 records,
// of which 6 are images, 3 are application types and 1 is plain text, the cards show 10, 6 and 3;
// the text file counts in the first alone. followRecords relies on an empty list having no cards.
QList<QWidget *> FileManagementPage::statisticsCards(QWidget *parent)
{
    const QList<FileRecord> &records = m_state.records();
    if (records.isEmpty())
        return {};
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    const qsizetype images = std::count_if(records.begin(), records.end(), &isFileRecordImage);
    // A document is any record whose content type begins with "application/", so PDF and Word
    // files count. A record without a content type does not.
    const qsizetype documents = std::count_if(records.begin(), records.end(), [](const FileRecord &record) {
        return record.contentType && record.contentType->startsWith(u"application/"_qs);
    });
    const QList<std::tuple<QString, QString, qsizetype, QColor>> specs{
        {u"folder"_qs, l.totalFiles(), records.size(), kFileBlue},
        {u"image"_qs, l.imageFile(), images, kFileGreen},
        {u"description"_qs, l.documentFile(), documents, kFileOrange},
    };
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const auto &[icon, title, value, color] = specs[at];
        auto *card =
            new AdminStatCard(AdminStatCard::Style::tall, icon, title, QString::number(value), color, dark, parent);
        // followRecords finds the cards by these numbered names, so their order must stay the same
        // as that of its values.
        card->setObjectName(u"fileStat_%1"_qs.arg(at));
        cards.append(card);
    }
    return cards;
}

// Creates the upload and clean-up buttons and remembers them, so that they can be disabled while
// the state is busy.
QList<QWidget *> FileManagementPage::actionButtonBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QPushButton *upload = makeFilledButton(l.uploadFile(), parent, u"upload"_qs);
    upload->setObjectName(u"fileUploadButton"_qs);
    upload->setAccessibleName(l.adminFileUploadSemantics());
    setButtonTone(upload, kFileGreen);
    connect(
        upload, &QPushButton::clicked, this, [this] { showFileUploadDialog(); }, Qt::QueuedConnection);
    QPushButton *cleanup = makeFilledButton(l.cleanUnusedFiles(), parent, u"delete_forever"_qs);
    cleanup->setObjectName(u"fileCleanupButton"_qs);
    cleanup->setAccessibleName(l.adminFileCleanupSemantics());
    setButtonTone(cleanup, kFileOrange);
    connect(
        cleanup, &QPushButton::clicked, this, [this] { showSyncDialog(); }, Qt::QueuedConnection);
    // Replaces the previous list, since a rebuilt bar comes with new buttons.
    m_busyButtons = {upload, cleanup};
    // Set here as well as in followRecords, because the bar can be built while a load is already
    // running.
    for (QPushButton *button : {upload, cleanup})
        button->setEnabled(!isLoading());
    return {upload, cleanup};
}

QList<QWidget *> FileManagementPage::queryFormBar(QWidget *parent)
{
    // The old bar is gone by now: whether its advanced area was open is kept here.
    m_filterBar = new FileFilterBar([this](const QString &key, const QVariant &value) { onFilterChanged(key, value); },
                                    [this] { searchRecords(); }, [this] { resetFilters(); }, parent);
    // Fills the new bar from the state, so filters set before a rebuild remain visible.
    m_filterBar->setValues(m_state.filters());
    // A new bar starts closed, so one toggle restores the open area.
    if (m_filterExpanded)
        m_filterBar->toggleExpanded();
    // Connected after the restoring toggle, which therefore is not reported back; from here on the
    // user's own toggles are recorded.
    connect(m_filterBar, &FileFilterBar::expandedChanged, this, [this](bool expanded) { m_filterExpanded = expanded; });
    return {m_filterBar};
}

// The order must match the cells of buildDataRowCells, which are paired with these columns by
// position.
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

// Returns five cells in column order. The widget cells are functions that receive their parent
// when they are called, so they capture a copy of the record and not the reference. A missing
// uploader name is shown as N/A.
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

// Builds the refresh, details and delete buttons of a row. Details and delete carry a copy of the
// record, while refresh passes none because refreshUrl takes no record. All three are queued, so a
// click has finished before its action can replace the row.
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
    // This button is not among m_busyButtons; it takes its enabled state when the row is built.
    // The other two stay usable during a load.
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

// Shows a record as a card with a thumbnail, its name and one line of details. Clicking the
// thumbnail opens the same preview as in the table.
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
    // Joins type, size and upload time with dashes; a record without a content type starts the
    // line with N/A.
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

// Stores one filter and starts no search, which the bar requests in a separate call. When
// setFilter returns false, the bar is left as it is.
void FileManagementPage::onFilterChanged(const QString &key, const QVariant &value)
{
    if (!m_state.setFilter(key, value))
        return;
    // The number fields keep their own text while typed into; the chips and choices follow.
    const bool typed = key == u"uploaderId"_qs || key == u"minFileSize"_qs || key == u"maxFileSize"_qs;
    // setValues creates the fields anew, so calling it for a typed number would take the focus
    // away after one digit. The searchStarting handler updates the chips for those filters later.
    if (m_filterBar && !typed)
        m_filterBar->setValues(m_state.filters());
}

// Uses the same load flags as onRefresh, but the state launches the work itself and nobody here
// waits for it.
void FileManagementPage::firstLoad()
{
    m_state.launchLoad(false, true, u"FileManagementPage.firstLoad"_qs);
}

// Hands the task to the caller, who can wait for the end of the load.
QCoro::Task<> FileManagementPage::onRefresh()
{
    return m_state.load(false, true);
}

// Brings the page in line with the state after a change. The sections are rebuilt when the cards
// have to appear or vanish, as when going from 0 records to 10; going from 10 to 8 just sets new
// numbers on the existing cards. Buttons, rows and pager are updated in either case.
void FileManagementPage::followRecords()
{
    const QList<FileRecord> &records = m_state.records();
    // The first card stands for all three, as statisticsCards creates them together or not at all.
    const bool hadCards = findChild<AdminStatCard *>(u"fileStat_0"_qs) != nullptr;
    const bool wantsCards = !records.isEmpty();
    if (hadCards != wantsCards) {
        rebuildSections();
    } else {
        // These counting rules must stay equal to those in statisticsCards, or the figures would
        // depend on whether the cards were rebuilt or updated.
        const qsizetype images = std::count_if(records.begin(), records.end(), &isFileRecordImage);
        const qsizetype documents = std::count_if(records.begin(), records.end(), [](const FileRecord &record) {
            return record.contentType && record.contentType->startsWith(u"application/"_qs);
        });
        const QList<qsizetype> values{records.size(), images, documents};
        for (int at = 0; at < values.size(); ++at) {
            if (auto *card = findChild<AdminStatCard *>(u"fileStat_%1"_qs.arg(at)))
                card->setValue(QString::number(values[at]));
        }
    }
    // Comes after a possible rebuild, so newly built buttons are covered too. A QPointer turns
    // null when its button is destroyed, hence the check.
    for (const QPointer<QWidget> &button : std::as_const(m_busyButtons)) {
        if (button)
            button->setEnabled(!isLoading());
    }
    refreshView();
    if (m_paginationBar) {
        // The paging figures are passed together in one call, so the bar does not mix old and new
        // ones.
        m_paginationBar->setPaging({.currentPage = m_state.currentPage(),
                                    .totalPages = m_state.totalPages(),
                                    .totalElements = m_state.totalElements(),
                                    .pageSize = m_state.pageSize(),
                                    .hasPrevious = m_state.hasPrevious(),
                                    .hasNext = m_state.hasNext()});
    }
}

void FileManagementPage::searchRecords()
{
    m_actions.launch(m_state.search(), u"FileManagementPage.search"_qs);
}

// Clearing comes before the search, which would otherwise run with the old filters. The bar does
// not empty itself on reset, so it is given the cleared values here.
void FileManagementPage::resetFilters()
{
    m_state.clearFilters();
    if (m_filterBar)
        m_filterBar->setValues(m_state.filters());
    searchRecords();
}

// Like the other paging handlers, this just forwards the request; the new figures reach the pager
// through followRecords.
void FileManagementPage::goToPage(int page)
{
    m_state.goToPage(page);
}

void FileManagementPage::nextPage()
{
    m_state.nextPage();
}

void FileManagementPage::previousPage()
{
    m_state.previousPage();
}

void FileManagementPage::changePageSize(int size)
{
    m_state.changePageSize(size);
}

// Returns at once; the confirmation and the deletion go on in the coroutine.
void FileManagementPage::deleteFileRecord(const FileRecord &record)
{
    m_actions.launch(runDelete(record), u"FileManagementPage.delete"_qs);
}

// Takes the record by value, because the coroutine is suspended while the dialog is open and the
// caller's reference may be gone by then.
QCoro::Task<> FileManagementPage::runDelete(FileRecord record)
{
    if (!co_await m_state.checkToken())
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
    // Waits for the answer without blocking the event loop; the wait runs under m_actions like the
    // coroutine itself.
    const bool yes = co_await m_actions.guard(std::move(dialog));
    if (!yes)
        co_return;
    // The record is identified by its object name, the same text the confirmation showed.
    co_await m_state.deleteRecord(record.objectName);
}

// Shared by the row button and the detail dialog. It names no record, so both do the same thing.
void FileManagementPage::refreshFileUrl()
{
    m_actions.launch(m_state.refreshUrl(), u"FileManagementPage.refreshUrl"_qs);
}

void FileManagementPage::showFileDetailDialog(const FileRecord &record)
{
    openFileDetailDialog(this, record, [this] { refreshFileUrl(); });
}

// Opens the preview if the record has an image address. A missing or empty address gives an error
// message and no dialog.
void FileManagementPage::showImagePreview(const FileRecord &record)
{
    const std::optional<QString> address = imageUrlFor(record);
    if (!address || address->isEmpty()) {
        showSnackBar(u"Unable to get image preview"_qs, true);
        return;
    }
    // The callback keeps its own copy of the record, since the preview stays open after this
    // function has returned.
    openFileImagePreviewDialog(this, *address, record, [this, record] { showFileDetailDialog(record); });
}

// A message that arrives while the page is hidden is dropped, not kept for later; an upload that
// ends after the user has left the page is such a case.
void FileManagementPage::showSnackBar(const QString &text, bool isError)
{
    if (!isVisible())
        return;
    if (isError)
        AppToast::error(this, text);
    else
        AppToast::success(this, text);
}

// Information has a toast of its own. Other kinds go through showSnackBar, where error is shown as
// an error and the rest as success.
void FileManagementPage::showNotice(const QString &text, FileNoticeKind kind)
{
    if (kind != FileNoticeKind::info)
        showSnackBar(text, kind == FileNoticeKind::error);
    else if (isVisible())
        AppToast::info(this, text);
}

// ---- upload ------------------------------------------------------------------------------------------

void FileManagementPage::showFileUploadDialog()
{
    m_actions.launch(runUploadDialog(), u"FileManagementPage.uploadDialog"_qs);
}

// Opens the upload dialog and gives it two callbacks, one to run the upload and one for messages.
// The coroutine ends as soon as the dialog is open and does not wait for the upload.
QCoro::Task<> FileManagementPage::runUploadDialog()
{
    if (!co_await m_state.checkToken())
        co_return;
    auto *dialog = new FileUploadDialog(
        this, m_services.chooser,
        [this](FileUploadParams params) -> QCoro::Task<bool> {
            // The upload belongs to the page: it goes on when the dialog is closed meanwhile.
            Completer<bool> done;
            // The completer is the link between the two sides: the upload receives it, and the
            // dialog waits on its value to learn whether something was sent.
            m_actions.launch(m_state.upload(std::move(params), done), u"FileManagementPage.upload"_qs);
            return done.value();
        },
        [this](const QString &text, bool isError) { showSnackBar(text, isError); });
    dialog->open();
}

// ---- clean-up ----------------------------------------------------------------------------------------

void FileManagementPage::showSyncDialog()
{
    m_actions.launch(runSyncDialog(), u"FileManagementPage.syncDialog"_qs);
}

// Asks for the mode, asks again for confirmation if files are really to be removed, then runs. A
// preview skips the second question, and a dismissed mode dialog ends the flow.
QCoro::Task<> FileManagementPage::runSyncDialog()
{
    if (!co_await m_state.checkToken())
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
    // The comparison becomes the dryRun argument: preview gives true, and execute, the one other
    // mode that gets this far, gives false.
    QCoro::Task<> run = runSync(mode == FileSyncMode::preview);
    co_await m_actions.guard(std::move(run));
}

// Runs the clean-up or its preview and shows the result. The order matters: busy flag, spinner,
// request, spinner away, result, reload, flag cleared.
QCoro::Task<> FileManagementPage::runSync(bool dryRun)
{
    // Checked once more, because the dialogs may have been open for a long time since the first
    // check.
    if (!co_await m_state.checkToken())
        co_return;
    // No return lies between this and the clearing call at the end. One added in between would
    // have to clear the flag as well, or the buttons would stay disabled.
    m_state.setActionBusy(true);
    if (!dryRun)
        m_progressDialog = showFileSyncProgressDialog(this);
    const std::optional<api::FileSyncResponse> result = co_await m_state.sync(dryRun);
    // Removed whether or not a result came, since the user cannot dismiss the spinner. A preview
    // has not opened one.
    if (m_progressDialog)
        m_progressDialog->deleteLater();
    // Without a result there is neither a result dialog nor a reload.
    if (result) {
        if (isVisible())
            showFileSyncResultDialog(this, *result, dryRun);
        // A preview needs no reload. After a real run the list is fetched again while the busy
        // flag is still set, even if the page is hidden and no result was shown.
        if (!dryRun)
            co_await m_state.reloadQuietly();
    }
    m_state.setActionBusy(false);
}

} // namespace porlu::features::admin

#include "moc_file_management_page.cpp"
