/*
 * Builds the admin dialogs for stored files: picking and uploading, details, image preview, and
 * the questions, busy notice and report around a clean-up of unused files. The upload dialog keeps
 * its state in m_files and m_uploading; picking, removing and uploading change those two and then
 * call refresh(), which redraws the rows and buttons from them. The other dialogs are free
 * functions in two styles: coroutines that wait for the user's answer, and functions that open a
 * dialog and return at once with its pointer. Most share fileDialogShell() for size and lifetime,
 * and the tables come from row lists built apart from the widgets. The clean-up functions only ask
 * and display; running the clean-up and choosing the order of its dialogs is left to the caller.
 */
#include "features/admin/operations/file_dialogs.h"

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/operations/file_filter_bar.h"
#include "features/admin/operations/file_record_display.h"

#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::FileRecord;
using namespace core;

namespace {

Q_LOGGING_CATEGORY(lcFileUploadDialog, "FileUploadDialog")

const QColor kFileDialogOrange{0xFF, 0x98, 0x00};
const QColor kFileDialogRed{0xF4, 0x43, 0x36};
const QColor kFileDialogGreen{0x4C, 0xAF, 0x50};

// Shows a wire time in the viewer's own time zone, so 16:30 UTC reads as 00:30 of the next day at
// UTC+8. A time that converts to an invalid QDateTime gives an empty string.
QString fileDialogTime(const api::WireDateTime &at)
{
    return at.toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

QString fileDialogYesNo(bool value)
{
    return value ? u"是"_qs : u"否"_qs;
}

// Completes with the dialog's result when it finishes, or 0 when it is destroyed first.
QCoro::Task<int> awaitFileDialog(QDialog *dialog)
{
    // The dialog deletes itself once closed, so a coroutine resuming from this wait must not touch
    // the dialog pointer again. Whatever it needs beyond the result code has to be collected
    // earlier, as chooseFiles() does.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<int> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int result) mutable { closed.complete(result); });
    // Covers a dialog that goes away without finishing, for example because its parent window is
    // destroyed; without it the waiting coroutine would never resume. The 0 equals
    // QDialog::Rejected, so callers see it as a cancel.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(0); });
    // open() returns immediately and leaves the event loop running, unlike exec(). Both handlers
    // are connected before it, so no early close can be missed.
    dialog->open();
    co_return co_await closed.value();
}

// Common frame for most dialogs here: modal, deleted on close, and kept inside the window it
// belongs to. The caller adds the layout and opens it. Since closing destroys the dialog, a
// returned pointer is valid only until then.
QDialog *fileDialogShell(QWidget *context, const QString &objectName, const QString &title)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int margin = fileDialogSideMargin(context);
    // Leaves the side margin free on both sides but never caps below 280: a 1000 wide window
    // allows 1000 - 2 * 40 = 920, while a 300 wide one would give 300 - 2 * 16 = 268 and is raised
    // to 280. With no context there is no window to fit, and the width stays uncapped.
    if (QWidget *window = context ? context->window() : nullptr)
        dialog->setMaximumWidth(std::max(280, window->width() - 2 * margin));
    return dialog;
}

// Icon plus a bold heading at 1.2 times the normal font size. The label takes all the remaining
// width and elides, so a long object name cannot push the dialog wider.
QWidget *fileDialogTitle(const QString &icon, const QColor &color, const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new IconLabel(icon, 24, color, row));
    auto *title = new ElidedLabel(text, 1, row);
    title->setObjectName(u"fileDialogTitle"_qs);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setBold(true);
    title->setFont(font);
    line->addWidget(title, 1);
    return row;
}

// Label and value rows in a scrolling column; the label column is `labelWidth` wide.
QScrollArea *fileDialogRowsView(const FileDialogRows &rows, int labelWidth, QWidget *parent)
{
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it together with all row labels.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const auto &[label, value] : rows) {
        auto *line = new QHBoxLayout;
        QLabel *name = makePlainLabel(label + u":"_qs, themeTextStyle(parent, TextStyle::bodyMedium), content);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        // A fixed width on every name label is what lines the values up, since each row is its own
        // layout and knows nothing of the others. Callers pick a width that suits their longest
        // label.
        name->setFixedWidth(labelWidth);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(name);
        QLabel *text = makePlainLabel(value, themeTextStyle(parent, TextStyle::bodyMedium), content);
        text->setObjectName(u"fileDialogValue"_qs);
        // Values such as addresses and hashes can be long, so they wrap, and they can be selected
        // with the mouse for copying.
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    // Takes up spare height when the view is taller than its rows; without it the rows would
    // spread apart.
    column->addStretch(1);
    auto *scroller = new QScrollArea(parent);
    scroller->setObjectName(u"fileDialogRows"_qs);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(content);
    // Asks for just enough height to show short tables whole and lets longer ones scroll: content
    // of 200 gives 208, content of 600 gives 420. The size hint is only meaningful after the rows
    // were added, so this has to stay below the loop.
    scroller->setMinimumSize(420, std::min(420, content->sizeHint().height() + 8));
    return scroller;
}

// A dialog the user cannot dismiss. QDialog sends both the Escape key and a window close request
// through reject(), so an empty override blocks the two together, and close() from code as well.
// accept() and done() still work and are the way to end it.
class FileSyncProgressDialog : public QDialog
{
public:
    using QDialog::QDialog;

public Q_SLOTS:
    // Only its caller closes it.
    void reject() override {}
};

} // namespace

// Space to keep free on each side of a dialog: 40 for windows at least 650 wide, 16 for narrower
// ones, so 650 gives 40 and 649 gives 16. A null context counts as narrow.
int fileDialogSideMargin(const QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    return window && window->width() >= 650 ? 40 : 16;
}

// ---- upload ------------------------------------------------------------------------------------------

QCoro::Task<std::optional<QStringList>> DesktopFileUploadChooser::chooseFiles(QWidget *parent)
{
    // Lets the user pick one or more existing files. Returns nullopt when the picker is cancelled
    // or destroyed, which callers can tell apart from an accepted but empty list.
    auto *dialog = new QFileDialog(parent, l10n::catalogue().chooseFile());
    dialog->setFileMode(QFileDialog::ExistingFiles);
    core::fitFileDialog(dialog);
    // The picker may already be deleted when the wait below ends, so selectedFiles() cannot be
    // asked then. The signal handler writes into this list instead, and shared ownership keeps it
    // valid for both the handler and the coroutine, whichever lasts longer.
    auto chosen = std::make_shared<QStringList>();
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                     [chosen](const QStringList &files) { *chosen = files; });
    const int result = co_await awaitFileDialog(dialog);
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return *chosen;
}

// Builds the form once; later changes go through refresh(). The chooser may be null, in which case
// runSelect() uses the desktop picker. The upload and message callbacks are called without a
// check, so both must be set. The dialog deletes itself on close.
FileUploadDialog::FileUploadDialog(QWidget *context, IFileUploadChooser *chooser, UploadAction onUpload,
                                   MessageAction onMessage)
    : QDialog(context)
    , m_chooser(chooser)
    , m_onUpload(std::move(onUpload))
    , m_onMessage(std::move(onMessage))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"fileUploadDialog"_qs);
    setWindowTitle(l.uploadFile());
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    if (QWidget *window = context ? context->window() : nullptr)
        setMaximumWidth(std::max(300, window->width() - 2 * fileDialogSideMargin(context)));
    const AppColorScheme &scheme = kitScheme(context);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->addWidget(makePlainLabel(l.uploadFile(), UIText::headingSmall(this), this));

    auto *files = new QFrame(this);
    files->setObjectName(u"fileUploadFiles"_qs);
    files->setStyleSheet(u"QFrame#fileUploadFiles { border: 1px solid %1; border-radius: 8px; }"_qs.arg(
        cssColor(withOpacity(scheme.outline, 0.5))));
    auto *fileColumn = new QVBoxLayout(files);
    auto *header = new QHBoxLayout;
    header->addWidget(new IconLabel(u"attach_file"_qs, 18, scheme.onSurfaceVariant, files));
    header->addWidget(makePlainLabel(l.chooseFile(), themeTextStyle(files, TextStyle::labelLarge), files), 1);
    fileColumn->addLayout(header);
    // Holds the rows for the chosen files. It starts empty and belongs to refresh(), which clears
    // it completely each time, so nothing else should be placed in it.
    m_fileRows = new QVBoxLayout;
    fileColumn->addLayout(m_fileRows);
    m_add = makeOutlinedButton(l.chooseFile(), files, u"add"_qs);
    m_add->setObjectName(u"fileUploadChoose"_qs);
    connect(m_add, &QPushButton::clicked, this, [this] { selectFiles(); });
    fileColumn->addWidget(m_add, 0, Qt::AlignLeft);
    outer->addWidget(files);

    auto *form = new QFormLayout;
    m_businessType = new QComboBox(this);
    m_businessType->setObjectName(u"fileUploadBusinessType"_qs);
    m_businessType->setAccessibleName(l.businessType());
    for (const auto &[key, label] : FileFilterBar::businessTypes())
        m_businessType->addItem(label, key);
    // Preselects the type stored under the key "other", because refresh() keeps the upload button
    // disabled while the current key is empty. findData() returns -1 for an unknown key, which
    // would leave the box without a choice.
    m_businessType->setCurrentIndex(m_businessType->findData(u"other"_qs));
    form->addRow(l.businessType(), m_businessType);
    m_businessId = new QLineEdit(this);
    m_businessId->setObjectName(u"fileUploadBusinessId"_qs);
    m_businessId->setPlaceholderText(l.optionalLeaveBlankToAuto());
    m_businessId->setAccessibleName(l.businessId());
    form->addRow(l.businessId(), m_businessId);
    m_description = new core::PlainTextEditor(this);
    m_description->setObjectName(u"fileUploadDescription"_qs);
    m_description->setPlaceholderText(l.fileDescription());
    m_description->setAccessibleName(u"描述"_qs);
    // Room for three lines of text plus 16 for the frame and padding; a line spacing of 20 gives
    // 20 * 3 + 16 = 76.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 16);
    form->addRow(u"描述"_qs, m_description);
    m_tags = new QLineEdit(this);
    m_tags->setObjectName(u"fileUploadTags"_qs);
    m_tags->setPlaceholderText(l.useCommasToSeparateTags());
    m_tags->setAccessibleName(u"標籤"_qs);
    form->addRow(u"標籤"_qs, m_tags);
    outer->addLayout(form);
    m_public = new QCheckBox(l.publicFile(), this);
    m_public->setObjectName(u"fileUploadPublic"_qs);
    outer->addWidget(m_public);

    m_progress = new QWidget(this);
    auto *progress = new QHBoxLayout(m_progress);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->addWidget(new ProgressSpinner(16, 2, m_progress));
    progress->addWidget(makePlainLabel(u"正在上傳文件..."_qs, themeTextStyle(this, TextStyle::bodyMedium), m_progress),
                        1);
    // Hidden until an upload runs; refresh() shows it again from m_uploading.
    m_progress->hide();
    outer->addWidget(m_progress);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeTextButton(u"取消"_qs, this);
    m_cancel->setObjectName(u"fileUploadCancel"_qs);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(m_cancel);
    m_upload = makeFilledButton(u"上傳"_qs, this, u"upload"_qs);
    m_upload->setObjectName(u"fileUploadSubmit"_qs);
    connect(m_upload, &QPushButton::clicked, this, [this] { handleUpload(); });
    actions->addWidget(m_upload);
    outer->addLayout(actions);
    // Sets the starting state through the same path as later changes: no rows, and an upload
    // button disabled because m_files is still empty.
    refresh();
}

FileUploadDialog::~FileUploadDialog() = default;

void FileUploadDialog::reject()
{
    QDialog::reject();
}

// Takes a snapshot of the form for the upload action. Optional texts left empty become nullopt
// rather than an empty string, so the receiver can tell that nothing was entered. Nothing is
// trimmed: a field holding a single space is passed on as that space.
FileUploadParams FileUploadDialog::params() const
{
    const auto orNone = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    return FileUploadParams{
        .files = m_files,
        .businessType = m_businessType->currentData().toString(),
        .businessId = orNone(m_businessId->text()),
        .description = orNone(m_description->toPlainText()),
        .tags = orNone(m_tags->text()),
        .isPublic = m_public->isChecked(),
    };
}

// Redraws everything that depends on m_files and m_uploading. Code that changes either must call
// this afterwards, or the rows, their captured indexes and the enabled state of the controls no
// longer match the data.
void FileUploadDialog::refresh()
{
    while (QLayoutItem *item = m_fileRows->takeAt(0)) {
        if (item->widget()) {
            // Removal starts from a click on a button inside one of these rows, so deleting the
            // row at once would destroy the button while its signal is still being delivered.
            // deleteLater() waits for the event loop, and hide() makes the old row disappear in
            // the meantime.
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        // takeAt() passes ownership of the layout item to the caller, and deleting the item does
        // not delete its widget; hence the separate handling above.
        delete item;
    }
    for (int at = 0; at < m_files.size(); ++at) {
        auto *row = new QWidget(this);
        row->setObjectName(u"fileUploadRow_%1"_qs.arg(at));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // Shows only the last part of the path, so "/home/docs/a.pdf" appears as "a.pdf".
        // Searching for a forward slash is enough on every platform, because addChosenFiles()
        // stores paths from QFileInfo, which uses that separator even on Windows.
        const QString name = m_files[at].contains(u'/') ? m_files[at].section(u'/', -1) : m_files[at];
        line->addWidget(new ElidedLabel(name.isEmpty() ? u"Unknown file"_qs : name, 1, row), 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(u"fileUploadRemove_%1"_qs.arg(at));
        remove->setIcon(kitIcon(u"close"_qs, kFileDialogRed, 18));
        remove->setToolTip(core::plainToolTip(u"移除"_qs));
        remove->setAccessibleName(u"移除 "_qs + name);
        remove->setAutoRaise(true);
        remove->setEnabled(!m_uploading);
        // The handler keeps the row's position, not its path. That stays correct because every
        // change to m_files rebuilds all rows: after removing 0 from three files, the remaining
        // two get new buttons for 0 and 1.
        connect(remove, &QToolButton::clicked, this, [this, at] { removeFile(at); });
        line->addWidget(remove);
        m_fileRows->addWidget(row);
    }
    // Cancel is locked together with the inputs, so while an upload runs the form cannot be edited
    // and its button cannot close the dialog.
    for (QWidget *input : std::initializer_list<QWidget *>{m_add, m_businessType, m_businessId, m_description, m_tags,
                                                           m_public, m_cancel})
        input->setEnabled(!m_uploading);
    m_upload->setEnabled(!m_files.isEmpty() && !m_businessType->currentData().toString().isEmpty() && !m_uploading);
    m_upload->setText(m_uploading ? u"上傳中..."_qs : u"上傳"_qs);
    m_progress->setVisible(m_uploading);
    // Lets the dialog grow or shrink with the number of rows and with the progress line.
    adjustSize();
}

// Ignores the request during an upload and for an index outside the list, so m_files stays as it
// was when params() read it.
void FileUploadDialog::removeFile(int index)
{
    if (m_uploading || index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    refresh();
}

void FileUploadDialog::selectFiles()
{
    if (!m_uploading)
        m_actions.launch(runSelect(), u"FileUploadDialog.select"_qs);
}

// Runs one file selection and sorts its end into three cases: a failure is logged and reported, a
// cancel or an empty list ends quietly, and a list of paths goes to addChosenFiles().
QCoro::Task<> FileUploadDialog::runSelect()
{
    qCInfo(lcFileUploadDialog) << "[FileManagement] Starting file selection...";
    // Lives in the coroutine frame, not in an inner scope, because the reference below may point
    // to it and has to stay valid across the co_await until the picker has answered.
    DesktopFileUploadChooser desktop;
    IFileUploadChooser &chooser = m_chooser ? *m_chooser : desktop;
    m_onMessage(u"正在選擇文件..."_qs, false);
    // Two layers to unpack: the Outcome tells whether the chooser failed, and the optional inside
    // it tells whether the user cancelled. Hence *chosen is the optional and **chosen the list of
    // paths.
    const Outcome<std::optional<QStringList>> chosen = co_await m_actions.guard(attempt(chooser.chooseFiles(this)));
    if (!chosen) {
        qCCritical(lcFileUploadDialog).noquote() << "[FileManagement] File chooser failed:" << chosen.describeForLog();
        m_onMessage(adminFailureText(u"選擇文件失敗: "_qs, chosen.failure()), true);
        co_return;
    }
    qCInfo(lcFileUploadDialog).noquote() << "[FileManagement] File selection"
                                         << (*chosen ? u"success"_qs : u"cancelled"_qs)
                                         << (*chosen ? (*chosen)->size() : 0);
    if (!*chosen || (*chosen)->isEmpty())
        co_return;
    addChosenFiles(**chosen);
}

// Adds the usable paths to m_files and reports the rest one by one. A bad path never stops the
// loop, so the good files from a mixed selection are still taken.
void FileUploadDialog::addChosenFiles(const QStringList &paths)
{
    int added = 0;
    int failed = 0;
    for (qsizetype at = 0; at < paths.size(); ++at) {
        const QString &path = paths[at];
        const QString name = QFileInfo(path).fileName();
        qCInfo(lcFileUploadDialog).noquote()
            << "[FileManagement] File" << at + 1 << "of" << paths.size() << ":" << name;
        // Checked before the file test, since an empty path would also fail exists() and then be
        // reported as a missing file instead of a missing path.
        if (path.isEmpty()) {
            qCCritical(lcFileUploadDialog) << "[FileManagement] Desktop file has no path";
            m_onMessage(u"桌面文件無路徑: "_qs + name, true);
            ++failed;
            continue;
        }
        const QFileInfo info(path);
        // Demanding a regular file also turns away directories, which do exist but get the same
        // message.
        if (!info.exists() || !info.isFile()) {
            qCWarning(lcFileUploadDialog).noquote() << "[FileManagement] Desktop file does not exist:" << name;
            m_onMessage(u"桌面文件不存在: "_qs + name, true);
            ++failed;
            continue;
        }
        qCInfo(lcFileUploadDialog).noquote() << "[FileManagement] size" << info.size() << "suffix" << info.suffix();
        // Comparing absolute paths lets a relative and an absolute spelling of one file count as
        // the same entry. Symbolic links are not resolved, so two links to one file remain two
        // entries.
        const QString absolute = info.absoluteFilePath();
        if (m_files.contains(absolute)) {
            qCWarning(lcFileUploadDialog) << "[FileManagement] Desktop file already exists";
            // A file already in the list counts neither as added nor as failed. Picking three
            // files of which one is listed already and one is missing therefore reports 3 chosen,
            // 1 added and 1 failed.
            continue;
        }
        m_files.append(absolute);
        ++added;
    }
    qCInfo(lcFileUploadDialog) << "[FileManagement] Selection done: added" << added << "failed" << failed;
    // The total comes from the selection, not from m_files, which may hold files from earlier
    // rounds. A single path gets the short message only if it was added; if it failed, the loop
    // has already reported it.
    if (paths.size() > 1)
        m_onMessage(u"已選擇 %1 個文件 (成功: %2, 失敗: %3)"_qs.arg(paths.size()).arg(added).arg(failed), false);
    else if (added == 1)
        m_onMessage(u"已選擇文件: "_qs + QFileInfo(paths.first()).fileName(), false);
    refresh();
}

// Starts the upload unless one is running or there is nothing to send. QCoro tasks begin running
// when called, so runUpload() has set m_uploading before launch() receives the task, and a second
// click stops at this check.
void FileUploadDialog::handleUpload()
{
    if (m_uploading || m_files.isEmpty())
        return;
    m_actions.launch(runUpload(), u"FileUploadDialog.upload"_qs);
}

// Hands the form to the upload action and waits for its verdict. Only a true result closes the
// dialog; false and a failure both return to the editable form with the files and texts kept, so
// the user can try again.
QCoro::Task<> FileUploadDialog::runUpload()
{
    // Set and drawn before the action starts, so the controls are already locked while the request
    // is in progress.
    m_uploading = true;
    refresh();
    QCoro::Task<bool> upload = m_onUpload(params());
    const Outcome<bool> done = co_await m_actions.guard(attempt(std::move(upload)));
    if (done && *done) {
        accept();
        co_return;
    }
    m_uploading = false;
    refresh();
}

// ---- details and preview -----------------------------------------------------------------------------

FileDialogRows fileDetailRows(const FileRecord &record)
{
    // Rows in display order. These first ones always appear, with "N/A" for an absent optional,
    // whereas the description, tags and hash below are left out when they are absent or empty.
    FileDialogRows rows{
        {u"对象名称"_qs, record.objectName},
        {u"原始文件名"_qs, record.originalFilename},
        {u"文件大小"_qs, fileRecordSizeText(record)},
        {u"内容类型"_qs, record.contentType.value_or(u"N/A"_qs)},
        {u"文件扩展名"_qs, record.fileExtension.value_or(u"N/A"_qs)},
        {u"业务类型"_qs, record.businessType},
        {u"上传者ID"_qs, QString::number(record.uploaderId)},
        {u"上传者名称"_qs, record.uploaderName.value_or(u"N/A"_qs)},
        {u"是否公開"_qs, fileDialogYesNo(record.isPublic)},
    };
    const QList<std::pair<QString, std::optional<QString>>> optional{
        {u"描述"_qs, record.description}, {u"標籤"_qs, record.tags}, {u"文件哈希"_qs, record.fileHash}};
    for (const auto &[label, value] : optional) {
        if (value && !value->isEmpty())
            rows.append({label, *value});
    }
    rows.append({u"文件URL"_qs, record.fileUrl});
    rows.append({u"URL是否存在"_qs, fileDialogYesNo(!record.fileUrl.isEmpty())});
    // For this flag and the next two, an unknown value is shown as "no", the same as an explicit
    // false.
    rows.append({u"是否為圖片"_qs, fileDialogYesNo(record.image.value_or(false))});
    rows.append({u"是否为文档"_qs, fileDialogYesNo(record.document.value_or(false))});
    rows.append({u"是否为归档"_qs, fileDialogYesNo(record.archive.value_or(false))});
    rows.append({u"上传时间"_qs, fileDialogTime(record.uploadTime)});
    rows.append({u"最后修改时间"_qs, fileDialogTime(record.lastUpdated)});
    rows.append({u"文件URL"_qs, record.fileUrl});
    return rows;
}

// Opens the details of one record and returns without waiting. The pointer is for immediate use
// only, since the dialog deletes itself on close. onRefresh may be empty.
QDialog *openFileDetailDialog(QWidget *context, const FileRecord &record, std::function<void()> onRefresh)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = fileDialogShell(context, u"fileDetailDialog"_qs, u"文件详情: "_qs + record.objectName);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->addWidget(fileDialogTitle(fileIconFor(record.contentType), fileTypeColorFor(record.contentType),
                                      u"文件详情: "_qs + record.objectName, dialog));
    column->addWidget(fileDialogRowsView(fileDetailRows(record), 100, dialog), 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *close = makeTextButton(l.adminClose(), dialog);
    close->setObjectName(u"fileDetailClose"_qs);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(close);
    QPushButton *refresh = makeFilledButton(l.refreshUrl(), dialog, u"refresh"_qs);
    refresh->setObjectName(u"fileDetailRefresh"_qs);
    QObject::connect(refresh, &QPushButton::clicked, dialog, [dialog, onRefresh] {
        // Closes first and calls back second, so anything the callback opens does not appear
        // beneath this modal dialog. The callback can still be used after accept(), because
        // deletion on close is deferred to the event loop.
        dialog->accept();
        if (onRefresh)
            onRefresh();
    });
    actions->addWidget(refresh);
    column->addLayout(actions);
    dialog->open();
    return dialog;
}

// Shows one image with its type and size. The address is passed separately from the record, so the
// caller decides which one to load, and record.fileUrl is not read here. As in the details dialog,
// the pointer is valid until the dialog closes and the callback may be empty.
QDialog *openFileImagePreviewDialog(QWidget *context, const QString &address, const FileRecord &record,
                                    std::function<void()> onDetails)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = fileDialogShell(context, u"fileImagePreview"_qs, record.objectName);
    const AppColorScheme &scheme = kitScheme(context);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(16, 12, 16, 12);
    auto *header = new QHBoxLayout;
    header->addWidget(new IconLabel(u"image"_qs, 22, scheme.primary, dialog));
    header->addWidget(new ElidedLabel(record.objectName, 1, dialog), 1);
    auto *close = new QToolButton(dialog);
    close->setObjectName(u"fileImagePreviewClose"_qs);
    close->setIcon(kitIcon(u"close"_qs, scheme.onSurface, 20));
    close->setToolTip(core::plainToolTip(u"關閉"_qs));
    close->setAccessibleName(u"關閉"_qs);
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    auto *line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    const QWidget *window = context ? context->window() : nullptr;
    // The box takes 80% of the window's width and 60% of its height, so a 1000 by 800 window gives
    // 800 by 480. Without a window it falls back to 640 by 480.
    const int boxWidth = window ? int(window->width() * 0.8) : 640;
    const int boxHeight = window ? int(window->height() * 0.6) : 480;
    auto *loading = new QWidget;
    loading->setStyleSheet(u"background: #EEEEEE;"_qs);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new ProgressSpinner(36, 4, loading), 0, Qt::AlignCenter);
    auto *failed = new QWidget;
    failed->setObjectName(u"fileImagePreviewFailed"_qs);
    failed->setStyleSheet(u"background: #EEEEEE;"_qs);
    auto *failedLayout = new QVBoxLayout(failed);
    failedLayout->addStretch(1);
    failedLayout->addWidget(new IconLabel(u"broken_image"_qs, 64, QColor(0x9E, 0x9E, 0x9E), failed), 0,
                            Qt::AlignCenter);
    failedLayout->addWidget(makePlainLabel(u"圖片載入失敗"_qs, themeTextStyle(failed, TextStyle::bodyMedium), failed),
                            0, Qt::AlignCenter);
    failedLayout->addStretch(1);
    CachedNetworkImage::Options options;
    // Only web addresses are loaded, and without the account's token.
    options.url = isFileWebAddress(address) ? std::optional<QString>(address) : std::nullopt;
    options.width = boxWidth;
    options.height = boxHeight;
    options.fit = ImageFit::contain;
    // Decoding is measured in device pixels, so the width is scaled by the screen's ratio to stay
    // sharp: a box of 800 at a ratio of 1.5 decodes at 1200.
    options.decodeWidth = int(boxWidth * dialog->devicePixelRatioF());
    options.objectStorageHeaders = false;
    auto *image = new CachedNetworkImage(options, loading, failed, dialog);
    image->setObjectName(u"fileImagePreviewImage"_qs);
    // The visible widget is capped further at 720 by 540. The 800 by 480 box from a 1000 by 800
    // window is thus shown at 720 by 480.
    image->setFixedSize(std::min(boxWidth, 720), std::min(boxHeight, 540));
    column->addWidget(image, 0, Qt::AlignCenter);
    auto *footerLine = new QFrame(dialog);
    footerLine->setFrameShape(QFrame::HLine);
    column->addWidget(footerLine);
    auto *footer = new QHBoxLayout;
    auto *info = new QVBoxLayout;
    QLabel *heading = makePlainLabel(u"文件資訊"_qs, themeTextStyle(dialog, TextStyle::labelLarge), dialog);
    info->addWidget(heading);
    QLabel *type = makePlainLabel(u"类型: "_qs + record.contentType.value_or(u"N/A"_qs),
                                  themeTextStyle(dialog, TextStyle::bodySmall), dialog);
    type->setObjectName(u"fileImagePreviewType"_qs);
    info->addWidget(type);
    QLabel *size =
        makePlainLabel(u"大小: "_qs + fileRecordSizeText(record), themeTextStyle(dialog, TextStyle::bodySmall), dialog);
    size->setObjectName(u"fileImagePreviewSize"_qs);
    info->addWidget(size);
    footer->addLayout(info, 1);
    QPushButton *details = makeFilledButton(l.details2(), dialog, u"info"_qs);
    details->setObjectName(u"fileImagePreviewDetails"_qs);
    QObject::connect(details, &QPushButton::clicked, dialog, [dialog, onDetails] {
        // Closes the preview before the callback runs, so a details dialog opened there is not
        // stacked on top of it.
        dialog->accept();
        if (onDetails)
            onDetails();
    });
    footer->addWidget(details, 0, Qt::AlignBottom);
    column->addLayout(footer);
    dialog->open();
    return dialog;
}

// ---- clean-up ----------------------------------------------------------------------------------------

QCoro::Task<FileSyncMode> showFileSyncModeDialog(QWidget *context)
{
    // Asks whether to preview or execute the clean-up. The answer travels as the dialog's result
    // code, and closing the dialog in another way gives none. The context is used only before the
    // wait, so it may disappear while the dialog is open.
    const auto &l = l10n::catalogue();
    QDialog *dialog = fileDialogShell(context, u"fileSyncModeDialog"_qs, l.cleanUnusedFiles());
    const AppColorScheme &scheme = kitScheme(context);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(fileDialogTitle(u"delete_forever"_qs, scheme.error, l.cleanUnusedFiles(), dialog));
    QLabel *choose = makePlainLabel(u"選擇操作模式："_qs, themeTextStyle(dialog, TextStyle::labelLarge), dialog);
    QFont bold = choose->font();
    bold.setBold(true);
    choose->setFont(bold);
    column->addWidget(choose);
    // Fields in order: object name, icon, icon colour, title, subtitle, accessible name and the
    // result code for done(). The buttons carry no text of their own, only labels laid over them,
    // so the accessible name has to be given explicitly.
    const QList<std::tuple<QString, QString, QColor, QString, QString, QString, int>> choices{
        {u"fileSyncPreview"_qs, u"preview"_qs, kFileDialogOrange, l.previewMode(), l.onlyCheckFilesUnused(),
         u"預覽未使用檔案清理"_qs, int(FileSyncMode::preview)},
        {u"fileSyncExecute"_qs, u"delete_forever"_qs, kFileDialogRed, l.executeCleanup(), l.actuallyDeleteFilesUnused(),
         u"執行未使用檔案清理"_qs, int(FileSyncMode::execute)},
    };
    for (const auto &[name, icon, color, title, subtitle, accessible, mode] : choices) {
        auto *button = new QPushButton(dialog);
        button->setObjectName(name);
        button->setAccessibleName(accessible);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(button);
        row->setContentsMargins(8, 6, 8, 6);
        row->addWidget(new IconLabel(icon, 24, color, button));
        auto *texts = new QVBoxLayout;
        texts->addWidget(makePlainLabel(title, themeTextStyle(dialog, TextStyle::titleSmall), button));
        QLabel *sub = makePlainLabel(subtitle, themeTextStyle(dialog, TextStyle::bodySmall), button);
        sub->setWordWrap(true);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        // A push button sizes itself from its own text and icon and ignores a layout placed inside
        // it. Without this minimum the labels would be squeezed into the height of an empty
        // button.
        button->setMinimumHeight(row->sizeHint().height());
        // Copied into a plain variable because a structured binding cannot be captured portably by
        // a lambda.
        const int answer = mode;
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, answer] { dialog->done(answer); });
        column->addWidget(button);
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeTextButton(u"取消"_qs, dialog);
    cancel->setObjectName(u"fileSyncModeCancel"_qs);
    cancel->setAccessibleName(u"取消檔案清理模式選擇"_qs);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(cancel);
    column->addLayout(actions);
    const int result = co_await awaitFileDialog(dialog);
    // Compares with the two known codes instead of casting, so any other result becomes none. A
    // cancelled or destroyed dialog yields 0, which is why neither preview nor execute may have
    // the value 0.
    co_return result == int(FileSyncMode::preview) ? FileSyncMode::preview
    : result == int(FileSyncMode::execute)         ? FileSyncMode::execute
                                                   : FileSyncMode::none;
}

QCoro::Task<bool> showFileSyncConfirmDialog(QWidget *context)
{
    // Last question before files are deleted for real. Only the confirm button yields true;
    // cancel, Escape and a destroyed dialog all yield false. Nothing is deleted here, the caller
    // acts on the answer.
    const auto &l = l10n::catalogue();
    QDialog *dialog = fileDialogShell(context, u"fileSyncConfirmDialog"_qs, l.confirmCleanup());
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(fileDialogTitle(u"warning"_qs, kFileDialogOrange, l.confirmCleanup(), dialog));
    QLabel *text =
        makePlainLabel(u"確定要清理未使用的檔案嗎？\n\n此操作將：\n• 掃描文件存儲中的文件\n"
                       u"• 檢查對應業務實體（用戶、產品、商店、貼文）是否仍在使用該文件\n• 刪除未被使用的文件\n"
                       u"• 可能需要幾分鐘時間完成\n\n⚠️ "
                       u"警告：此操作無法撤銷，建議先使用預覽模式檢查。\n\n"
                       u"建議在系統負載較低時執行此操作。"_qs,
                       themeTextStyle(dialog, TextStyle::bodyMedium), dialog);
    text->setObjectName(u"fileSyncConfirmText"_qs);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeTextButton(u"取消"_qs, dialog);
    cancel->setObjectName(u"fileSyncConfirmCancel"_qs);
    cancel->setAccessibleName(u"取消清理未使用檔案"_qs);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(cancel);
    QPushButton *confirm = makeFilledButton(l.confirmCleanup(), dialog);
    confirm->setObjectName(u"fileSyncConfirmButton"_qs);
    confirm->setAccessibleName(u"確認清理未使用檔案"_qs);
    setButtonTone(confirm, kFileDialogRed);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    actions->addWidget(confirm);
    column->addLayout(actions);
    const int result = co_await awaitFileDialog(dialog);
    co_return result == QDialog::Accepted;
}

// Opens the busy notice and returns at once, so the caller can do the work while it shows. The
// caller must end it with accept() or done(). Unlike the dialogs from fileDialogShell() it is not
// deleted on close, so it lives on hidden until the caller or its parent deletes it.
QDialog *showFileSyncProgressDialog(QWidget *context)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new FileSyncProgressDialog(context);
    dialog->setObjectName(u"fileSyncProgressDialog"_qs);
    dialog->setWindowTitle(l.cleaning());
    dialog->setModal(true);
    // Removes the close button, which would have no effect given the empty reject(). Changing
    // window flags hides a visible widget, so this belongs before open().
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    auto *title = new QHBoxLayout;
    title->addWidget(new ProgressSpinner(20, 2, dialog));
    title->addWidget(makePlainLabel(l.cleaning(), UIText::headingSmall(dialog), dialog), 1);
    column->addLayout(title);
    column->addWidget(
        makePlainLabel(l.cleaningUnusedFilesPleaseWait(), themeTextStyle(dialog, TextStyle::bodyMedium), dialog));
    auto *bar = new QProgressBar(dialog);
    // An equal minimum and maximum of 0 switches the bar to its busy animation, as no percentage
    // is known.
    bar->setRange(0, 0);
    column->addWidget(bar);
    dialog->open();
    return dialog;
}

// Keeps an unknown size apart from a size of zero: only a missing value becomes "N/A", while 0 is
// formatted like any other number.
QString fileSyncSizeText(const std::optional<qint64> &bytes)
{
    return bytes ? formatFileSize(*bytes) : u"N/A"_qs;
}

FileDialogRows fileSyncResultRows(const api::FileSyncResponse &result, bool dryRun)
{
    // Turns the response into table rows; missing counters are shown as 0. A dry run omits the new
    // and updated counts and presents deletedRecords as files found unused, because nothing was
    // removed.
    FileDialogRows rows{{u"檢查的檔案總數"_qs, QString::number(result.totalChecked.value_or(0))}};
    if (!dryRun) {
        rows.append({u"新增的記錄數"_qs, QString::number(result.newRecords.value_or(0))});
        rows.append({u"更新的記錄數"_qs, QString::number(result.updatedRecords.value_or(0))});
    }
    rows.append(
        {dryRun ? u"發現未使用檔案數"_qs : u"刪除的記錄數"_qs, QString::number(result.deletedRecords.value_or(0))});
    // Shown only when there were errors. A value above 0 also proves that the optional is filled,
    // so it can be read directly in the next line.
    if (result.errors.value_or(0) > 0)
        rows.append({u"錯誤數量"_qs, QString::number(*result.errors)});
    // Milliseconds become seconds with two decimals, so 1534 is shown as 1.53. The division is
    // done in double, as whole numbers would drop the fraction.
    if (result.durationMs)
        rows.append({u"耗時"_qs, QString::number(double(*result.durationMs) / 1000.0, 'f', 2) + u" 秒"_qs});
    if (result.startTime)
        rows.append({u"開始時間"_qs, fileDialogTime(*result.startTime)});
    if (result.endTime)
        rows.append({u"結束時間"_qs, fileDialogTime(*result.endTime)});
    return rows;
}

// Reports a finished preview or clean-up: the counters, then error details and the affected files
// if there are any. dryRun changes only the wording, icon and colours, so it must match the mode
// that produced the result. The pointer is valid until the dialog closes.
QDialog *showFileSyncResultDialog(QWidget *context, const api::FileSyncResponse &result, bool dryRun)
{
    QDialog *dialog = fileDialogShell(context, u"fileSyncResultDialog"_qs, dryRun ? u"預覽結果"_qs : u"清理結果"_qs);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(fileDialogTitle(dryRun ? u"preview"_qs : u"check_circle"_qs,
                                      dryRun ? kFileDialogOrange : kFileDialogGreen,
                                      dryRun ? u"預覽結果"_qs : u"清理結果"_qs, dialog));
    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    QScrollArea *rows = fileDialogRowsView(fileSyncResultRows(result, dryRun), 120, content);
    // fileDialogRowsView() sets a minimum height and a scroll bar for a table that stands alone.
    // Here the outer scroll area wraps all the content, so both are taken back to avoid a second
    // bar beside it.
    rows->setMinimumHeight(0);
    rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inner->addWidget(rows);
    if (!result.errorDetails.isEmpty()) {
        QLabel *heading = makePlainLabel(u"錯誤詳情："_qs, themeTextStyle(content, TextStyle::labelLarge), content);
        setTextColour(heading, kFileDialogRed);
        inner->addWidget(heading);
        for (const QString &detail : result.errorDetails) {
            QLabel *line = makePlainLabel(u"• "_qs + detail, themeTextStyle(content, TextStyle::bodySmall), content);
            line->setObjectName(u"fileSyncErrorDetail"_qs);
            line->setWordWrap(true);
            setTextColour(line, kFileDialogRed);
            inner->addWidget(line);
        }
    }
    if (!result.deletedFileRecords.isEmpty()) {
        inner->addWidget(makePlainLabel((dryRun ? u"將被刪除"_qs : u"已刪除"_qs) + u"的檔案："_qs,
                                        themeTextStyle(content, TextStyle::labelLarge), content));
        auto *list = new QWidget;
        auto *entries = new QVBoxLayout(list);
        entries->setContentsMargins(0, 0, 0, 0);
        for (const api::FileRecordInfo &file : result.deletedFileRecords) {
            // Takes the first name that is present and not empty: the object name, then the
            // original file name, then "N/A". An empty string is treated like a missing one, so no
            // entry shows a blank title.
            const QString name = file.objectName && !file.objectName->isEmpty()               ? *file.objectName
                                 : file.originalFilename && !file.originalFilename->isEmpty() ? *file.originalFilename
                                                                                              : u"N/A"_qs;
            QLabel *title = makePlainLabel(name, themeTextStyle(list, TextStyle::bodySmall), list);
            title->setObjectName(u"fileSyncFileName"_qs);
            entries->addWidget(title);
            QLabel *detail =
                makePlainLabel(fileSyncSizeText(file.fileSize) + u" - "_qs + file.businessType.value_or(u"N/A"_qs),
                               themeTextStyle(list, TextStyle::labelSmall), list);
            detail->setObjectName(u"fileSyncFileDetail"_qs);
            entries->addWidget(detail);
        }
        auto *scroller = new QScrollArea(content);
        scroller->setObjectName(u"fileSyncFileList"_qs);
        scroller->setWidgetResizable(true);
        scroller->setWidget(list);
        // Caps the file list so that a long one scrolls by itself and does not push the rest of
        // the report far down.
        scroller->setMaximumHeight(200);
        inner->addWidget(scroller);
    }
    auto *outer = new QScrollArea(dialog);
    outer->setFrameShape(QFrame::NoFrame);
    outer->setWidgetResizable(true);
    outer->setWidget(content);
    // Fits the height to the content up to 480: content of 300 gives 308, content of 900 gives 480
    // and scrolls. It must come after all sections were added, since the hint is read once here.
    outer->setMinimumSize(440, std::min(480, content->sizeHint().height() + 8));
    column->addWidget(outer, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *close = makeTextButton(u"關閉"_qs, dialog);
    close->setObjectName(u"fileSyncResultClose"_qs);
    close->setAccessibleName(u"關閉檔案清理結果"_qs);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(close);
    column->addLayout(actions);
    dialog->open();
    return dialog;
}

} // namespace porlu::features::admin

#include "moc_file_dialogs.cpp"
